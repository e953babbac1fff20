// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A result as a CSV file and selected rows as clipboard text, in the columns of resultColumns() with full
// values. The CSV is written a chunk of rows at a time, each row read by ID with only the columns it shows
// (ResultRows.h), so a result of any size takes a few bytes a row; the caller gets every chunk's text and is
// asked after every chunk whether to go on (a progress dialog's Cancel).
//
//   auto out = writeResultCsv(connection, result, 0, result.size(), write, [&](std::size_t done) {
//       dialog.setValue(done); return !dialog.wasCanceled(); });
//   out.end == CsvEnd::Written, out.rows == 120  // BOM, the header, 120 records, each ended by CRLF
//   copyText({"Номер"}, {{{"1"}, RowFields(entry.row)}})
//       == "Номер\tID\tРасстояние\t…\tДата\n1\t17\t3650\t…\t03.02.2026 04:05:06\n"
#include "browse/ResultColumns.h"
#include "browse/ResultIndex.h"
#include "storage/Connection.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

enum class CsvEnd {
    Written,     // every row is out
    Stopped,     // the progress callback said stop
    WriteFailed, // the write callback said the text did not get through
};

struct CsvOutcome
{
    CsvEnd end = CsvEnd::Written;
    std::size_t rows = 0; // records written (a report deleted since the run is left out)
};

// How many result rows each chunk reads.
inline constexpr std::size_t kCsvChunkRows = 256;

// Writes the BOM, the header and rows first .. end - 1 of `result` (as far as it goes). `write` gets each
// piece of text and returns false when it failed; `progress` gets the count of result rows done after each
// chunk and returns false to stop. Throws storage::Error when the archive cannot be read.
CsvOutcome writeResultCsv(storage::Connection& connection, const ResultIndex& result, std::size_t first,
                          std::size_t end, const std::function<bool(std::string_view text)>& write,
                          const std::function<bool(std::size_t done)>& progress);

// The same from the alliance archive. Throws storage::ServerError.
CsvOutcome writeResultCsv(storage::ServerConnection& server, const ResultIndex& result, std::size_t first,
                          std::size_t end, const std::function<bool(std::string_view text)>& write,
                          const std::function<bool(std::size_t done)>& progress);

// One row for copyText: cells of its own in front of the result columns (the marked list's number and origin).
struct CopiedRow
{
    std::vector<std::string> leading;
    RowFields fields;
};

// The header (`leadingHeaders` then the result columns) and one line per row, tab-separated (appendTabRow).
std::string copyText(const std::vector<std::string>& leadingHeaders, const std::vector<CopiedRow>& rows);

} // namespace talvir::browse
