// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Report records written into a test archive as rows just as they are, copies included: the archive is made
// one from before the unique index over universe, coordinates, planet name and date, as an old archive that
// holds the same report many times. For tests that need many rows and do not care that they are equal (paging,
// compaction) and for tests of the copies themselves; a save (ReportStore::saveBatch) would store each once.
//
//   storeCopies(db.path(), std::vector<ReportRecord>(51, record));   // 51 rows of planet
#include "intake/ReportRecord.h"

#include <filesystem>
#include <vector>

namespace talvir::test {

// Drops the unique index when the archive has it; nothing else changes.
void dropReportKeyIndex(const std::filesystem::path& file);

// dropReportKeyIndex, then appends the records in order, texts converted as a save converts them.
void storeCopies(const std::filesystem::path& file, const std::vector<intake::ReportRecord>& records);

} // namespace talvir::test
