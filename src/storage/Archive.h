// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compaction of the archive file: zartadb.mdb is renamed to the backup zartadb2.mdb, compacted into
// zartadb3.mdb (SQLite's VACUUM INTO), checked, and that copy renamed to zartadb.mdb. The backup keeps the
// uncompacted data until the next compaction. At no step are both the archive and the backup lost: a failed
// step puts the backup back under the archive's name and removes the half-made copy.
//
//   archivePaths("/g/zartadb.mdb") == {"/g/zartadb.mdb", "/g/zartadb2.mdb", "/g/zartadb3.mdb"}
//   DiskFiles disk;
//   auto r = compactArchive("/g/zartadb.mdb", disk);
//   r.ok && r.message == "База данных успешно сжата. C 1,2 до 0,6 Mb"   // 1235500 and 618000 bytes
//   !r.ok && r.message starts with "Не удалось сжать базу данных."     // the archive usable as before
//
// Through a symbolic link it works on the file the link points to, beside that file; the link stays. It takes
// the archive's lock (ArchiveLock.h) exclusively before its first look and keeps it until the compacted copy
// carries the archive's name: it is refused while another program or command holds the archive, and no one
// opens the archive meanwhile. The new copy is created empty with the archive's mode, group and (as root)
// owner before anything is written into it. Before anything moves it checks that the archive can be taken
// over: it opens and closes it once (a crash's hot journal is rolled back then), refuses while a journal
// still lies beside it, and refuses when another connection holds an SQLite lock on it (an exclusive lock is
// taken and given back). The caller holds neither a connection nor the archive's lock.
#include "storage/ArchiveFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace talvir::storage {

// The archive and its two siblings: its name with "2" and "3" before the extension.
struct ArchivePaths
{
    std::filesystem::path archive; // zartadb.mdb
    std::filesystem::path backup;  // zartadb2.mdb: the archive before the last compaction
    std::filesystem::path output;  // zartadb3.mdb: the compacted copy, only during a compaction
};

ArchivePaths archivePaths(const std::filesystem::path& archive);

struct CompactionResult
{
    bool ok = false;
    std::uintmax_t bytesBefore = 0, bytesAfter = 0;
    std::string message; // the success text, or the failure text (beginning "Не удалось сжать базу данных.")
};

CompactionResult compactArchive(const std::filesystem::path& archive, ArchiveFiles& files);

// "База данных успешно сжата. C <before> до <after> Mb", each size in megabytes of 10^6 bytes, halves to even:
// one decimal after a comma below 10 MB ("0,2" for 176000 bytes), a whole number from 10 MB ("12" for
// 11500000); a size whose tenths round to 10,0 shows as "10".
std::string compactionMessage(std::uintmax_t bytesBefore, std::uintmax_t bytesAfter);

} // namespace talvir::storage
