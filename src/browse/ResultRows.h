// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result's rows as they leave the program (talvir-cli query, "Экспорт списка…"): the cells of
// resultColumns() for one result row after another, read by ID with only the columns those cells need, as
// SQLite stores them. A row gives the same cells as its page row does (readPage, then resultCells with the
// full loot cells); only less is read, so a whole result streams at a few microseconds a row and a few bytes
// of memory a row. Rows a few IDs apart in the result's order (the time order of reports stored as they
// came) are reached by walking the table on rather than by a search each.
//
//   ResultRowReader reader(connection, result);
//   std::vector<std::string> cells;
//   for (std::size_t r = 0; r < result.size(); ++r)
//       if (reader.read(r, cells))           // false: the report was deleted since the run
//           print(cells);                     // cells[0] == "17", cells[1] == "3650", …, cells[18] == "fd"
//   reader.pause();                            // after each chunk of rows: the archive's lock is given back
#include "browse/RaidFigures.h"
#include "browse/ResultIndex.h"
#include "common/RowCopy.h"
#include "storage/Connection.h"
#include "storage/Transaction.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

class ResultRowReader
{
  public:
    // Throws storage::Error when the report table cannot be read.
    ResultRowReader(storage::Connection& connection, const ResultIndex& result);
    ResultRowReader(const ResultRowReader&) = delete;
    ResultRowReader& operator=(const ResultRowReader&) = delete;
    ~ResultRowReader() { pause(); }

    // The cells of result row `row` (0-based) in the order of resultColumns(), with full values; false when
    // the archive no longer holds the report (`cells` then unchanged). Throws storage::Error when the row
    // does not read (its coordinates are no numbers, the archive fails).
    // The rows are read in one read transaction (one lock of the file for many rows) from the first read()
    // until pause(): call it between chunks, so that a program saving reports meanwhile is not held up.
    bool read(std::size_t row, std::vector<std::string>& cells);
    void pause();

  private:
    const ResultIndex& m_result;
    std::vector<int> m_fields; // the row fields read, in the statement's column order
    storage::Connection& m_connection;
    storage::Statement m_stmt;
    std::optional<storage::ReadTransaction> m_reading;
    std::array<std::string_view, kRowFieldCount> m_views{};
    std::vector<std::string> m_spare; // one per field read: the text columnText made of it
    int m_metalColumn = 0;
    bool m_onRow = false;         // the statement stands on a row
    std::int64_t m_currentId = 0; // and this is its ID
    std::string m_distance;
    LootCells m_loot;
};

} // namespace talvir::browse
