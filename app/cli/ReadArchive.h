// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How every command opens its archive: the shared hold on the archive's lock for the command's whole run
// (it waits for a compaction up to TALVIR_LOCK_WAIT_MS, 30 s by default), then the archive's check. A reading
// command (query, detail, history) and the upkeep commands never create an archive: a missing file is named,
// or the file to restore it from when a compaction did not end, as every command says it.
//
//   storage::ArchiveLock lock;
//   if (const int refused = openCommandArchive(path, storage::ArchiveNeed::MustExist, lock)) return refused;
//   // refused: 1 "Идёт сжатие базы данных; повторите позже.", 2 the check's message (missing, foreign)
#include "storage/ArchiveLock.h"

#include <filesystem>

namespace talvir::cli {

// 0 with `lock` holding the archive (or nothing where no lock file can be made); otherwise the exit code,
// with the reason on standard error. Throws storage::Error as the check does when the file cannot be read.
int openCommandArchive(const std::filesystem::path& file, storage::ArchiveNeed need, storage::ArchiveLock& lock);

} // namespace talvir::cli
