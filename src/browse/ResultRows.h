// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result's rows as they leave the program (talvir-cli query, "Экспорт списка…"): the cells of
// resultColumns() for one result row after another, read by ID with only the columns those cells need, as
// SQLite stores them. A row gives the same cells as its page row does (readPage, then resultCells with the
// full loot cells); only less is read, so a whole result streams at a few microseconds a row and a few bytes
// of memory a row. Rows a few IDs apart in the result's order (the time order of reports stored as they
// came) are reached by walking the table on rather than by a search each. The sections a row lacks (the
// counted fleet and defence, the buildings of the loot on arrival) come from the planet's older reports, asked
// for a few hundred result rows at a time, so memory stays that of one such chunk.
//
//   ResultRowReader reader(connection, result);
//   std::vector<std::string> cells;
//   for (std::size_t r = 0; r < result.size(); ++r)
//       if (reader.read(r, cells))           // false: the report was deleted since the run
//           print(cells);                     // cells[0] == "17", cells[1] == "3650", …, cells[18] == "fd"
//   reader.pause();                            // after each chunk of rows: the archive's lock is given back
#include "browse/OlderSections.h"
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
    // The older reports of result rows first .. first + kFillRows - 1 (as far as the result goes).
    void fetchOlder(std::size_t first);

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
    std::optional<storage::Statement> m_olderIds;  // the older report of each section a chunk's rows lack
    std::optional<storage::Statement> m_olderRows; // the fields of those older reports
    std::size_t m_fillFirst = 0, m_fillEnd = 0;    // the result rows whose older reports are held
    std::vector<std::pair<std::int64_t, FilledSections>> m_filled; // by report ID, sorted
};

// The same cells from the alliance archive, its rows read by ID a chunk of result rows at a time (as a page is
// read), with the sender in "Добавил". Throws storage::ServerError.
class ServerResultRowReader
{
  public:
    ServerResultRowReader(storage::ServerConnection& server, const ResultIndex& result);
    bool read(std::size_t row, std::vector<std::string>& cells);
    void pause() {} // the server keeps no lock between statements

  private:
    static constexpr std::size_t kChunkRows = 256;
    storage::ServerConnection& m_server;
    const ResultIndex& m_result;
    std::size_t m_senderCell;
    std::size_t m_first = 0, m_end = 0; // the result rows m_page was read for
    PageRows m_page;
    std::vector<std::ptrdiff_t> m_pageRow; // by result row - m_first: the page's row, -1 for one deleted since
};

} // namespace talvir::browse
