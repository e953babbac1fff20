// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ResultExport.h"

#include "browse/ResultRows.h"
#include "browse/TableText.h"

#include <algorithm>

namespace talvir::browse {

namespace {

template <class Reader>
CsvOutcome writeCsvWith(Reader& reader, const ResultIndex& result, std::size_t first, std::size_t end,
                        const std::function<bool(std::string_view text)>& write,
                        const std::function<bool(std::size_t done)>& progress)
{
    CsvOutcome outcome;
    end = std::min(end, result.size());
    std::string text(kUtf8Bom);
    appendCsvRow(text, resultHeaders());
    if (!write(text)) {
        outcome.end = CsvEnd::WriteFailed;
        return outcome;
    }
    std::vector<std::string> cells;
    for (std::size_t next = first; next < end; next += kCsvChunkRows) {
        const std::size_t count = std::min(kCsvChunkRows, end - next);
        text.clear();
        std::size_t rows = 0;
        for (std::size_t r = next; r < next + count; ++r)
            if (reader.read(r, cells)) {
                appendCsvRow(text, cells);
                ++rows;
            }
        reader.pause();
        if (!write(text)) {
            outcome.end = CsvEnd::WriteFailed;
            return outcome;
        }
        outcome.rows += rows;
        if (!progress(next + count - first)) {
            outcome.end = next + count < end ? CsvEnd::Stopped : CsvEnd::Written;
            return outcome;
        }
    }
    return outcome;
}

} // namespace

CsvOutcome writeResultCsv(storage::Connection& connection, const ResultIndex& result, std::size_t first,
                          std::size_t end, const std::function<bool(std::string_view text)>& write,
                          const std::function<bool(std::size_t done)>& progress)
{
    ResultRowReader reader(connection, result);
    return writeCsvWith(reader, result, first, end, write, progress);
}

CsvOutcome writeResultCsv(storage::ServerConnection& server, const ResultIndex& result, std::size_t first,
                          std::size_t end, const std::function<bool(std::string_view text)>& write,
                          const std::function<bool(std::size_t done)>& progress)
{
    ServerResultRowReader reader(server, result);
    return writeCsvWith(reader, result, first, end, write, progress);
}

std::string copyText(const std::vector<std::string>& leadingHeaders, const std::vector<CopiedRow>& rows)
{
    std::vector<std::string> cells = leadingHeaders;
    for (std::string& header : resultHeaders())
        cells.push_back(std::move(header));
    std::string text;
    appendTabRow(text, cells);
    std::vector<std::string> columns;
    for (const CopiedRow& row : rows) {
        resultCells(row.fields, columns);
        cells = row.leading;
        cells.insert(cells.end(), columns.begin(), columns.end());
        appendTabRow(text, cells);
    }
    return text;
}

} // namespace talvir::browse
