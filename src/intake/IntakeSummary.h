// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a parse got and what a save did, in the words the intake page and talvir-cli import show.
//
// A page whose last report was cut off by the selection fails to parse; the reports before the failing one
// are whole and can still be stored. The parser fills a report's four section flags (fields 74..77) last,
// once the report has been read through, so a record with them is whole and one without them is not.
//
//   completeReports(batch) == 3                        // four start markers, the fourth report cut off
//   foundStatus(4, 3) == "Найдено докладов: 4, из них полных: 3";  foundStatus(0, 0) == "Докладов не найдено"
//   completeQuestion(3) == "Сохранить 3 полных докладов?"
//   savedMessage({2, 1}) == "Новые докдады добавлены [ 2 ]\nУже были в базе: 1"
//   parseFailureMessage(true) == "Не удалось обработать доклад.\nНа странице больше 32767 докладов; …"
#include "intake/ReportRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvir::intake {

// The records from the front of the batch that were read through, up to the first that was not.
std::size_t completeReports(const ReportBatch& batch);

// The status line after a parse: `found` reports on the page, the first `complete` of them whole.
std::string foundStatus(std::size_t found, std::size_t complete);

// The question before storing the whole reports of a page that failed to parse.
std::string completeQuestion(std::size_t complete);

struct SaveCounts
{
    std::int64_t stored = 0;  // new reports written
    std::int64_t skipped = 0; // reports the archive held already (or the batch itself, earlier)
    bool operator==(const SaveCounts&) const = default;
};

// The message after a save: the count of new reports, and a second line when some were there already.
std::string savedMessage(const SaveCounts& counts);
// The status line after a save.
std::string savedStatus(const SaveCounts& counts);
// talvir-cli import --complete-only: the reports of a failed page that were not stored.
std::string leftOutLine(std::size_t leftOut);

// The message of a failed parse, on the intake page and on the command line; a page of more than 32767
// reports also says why.
std::string parseFailureMessage(bool tooMany);

} // namespace talvir::intake
