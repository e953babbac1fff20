// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies of stored reports: rows of planet that repeat the universe, coordinates, planet name and report date
// of a row with a lower ID, left by pasting the same message page again before saves skipped what was there.
// "Файл" > "Удалить повторы докладов" and talvir-cli dedupe count them, ask, remove them keeping the lowest ID
// of each report, and then build the unique index over that key (kReportKeyIndex), which from then on keeps
// the archive free of copies. Nothing here runs unasked.
//
//   auto plan = planCopyRemoval(path);   // 3 rows of one report, 1 of another
//   plan.copies == 2; plan.question == "Повторов докладов в базе данных: 2. Удалить их?"
//   removeReportCopies(path) == 2;  doneMessage(2) == "Повторы докладов удалены: 2."
#include <cstdint>
#include <filesystem>
#include <string>

namespace talvir::storage {

struct CopyRemovalPlan
{
    std::int64_t copies = 0;
    std::string question; // copies > 0: OK/Cancel; the removal runs only on OK
    std::string nothing;  // copies == 0: the message instead of a question
};

// Counts the copies (read only). Throws Error when the archive cannot be read.
CopyRemovalPlan planCopyRemoval(const std::filesystem::path& file);

// In one transaction: deletes every copy (the lowest ID of each report stays) and builds the unique index when
// the archive lacks it. Returns the rows deleted, counted anew, since another program may have saved since the
// question. Throws Error and changes nothing on failure.
std::int64_t removeReportCopies(const std::filesystem::path& file);

// The message after a removal of `removed` copies.
std::string copiesRemovedMessage(std::int64_t removed);

// The message of a removal that failed.
inline constexpr const char* kCopyRemovalFailed = "Не удалось удалить повторы докладов.";

} // namespace talvir::storage
