// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one page of a result: the page's rows by their IDs in one statement, put back into the result's
// order, with their distances, loot cells and the sections they lack from older reports.
#include "browse/ResultIndex.h"
#include "browse/RowReading.h"
#include "common/Distance.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace talvir::browse {

using detail::coordinate;

namespace {

Coordinates coordinatesOf(const RowFields& row)
{
    Coordinates c{};
    for (int k = 0; k < 3; ++k)
        c[static_cast<std::size_t>(k)] = detail::coordinateText(row.field(RowField::GalaxyID + k)).value_or(0);
    return c;
}

} // namespace

namespace {

// The statement of a page: its rows by ID, and the IDs with their result rows sorted by ID, to find each row
// that comes back.
struct PageStatement
{
    std::string sql;
    storage::Bindings ids;
    std::vector<std::pair<std::int64_t, std::int64_t>> wanted;
};

PageStatement pageStatement(const ResultIndex& result, std::size_t first, std::size_t last)
{
    PageStatement out;
    out.sql = "SELECT * FROM planet WHERE ID IN (";
    for (std::size_t r = first; r < last; ++r) {
        out.wanted.emplace_back(result.id(r), static_cast<std::int64_t>(r));
        out.sql += r == first ? "?" : ", ?";
        out.ids.emplace_back(result.id(r));
    }
    out.sql += ")";
    std::sort(out.wanted.begin(), out.wanted.end());
    return out;
}

// The page's rows as they come from either engine, in the result's order, with their distances and loot cells.
template <class Rows>
PageRows pageRows(Rows& stmt, const ResultIndex& result,
                  const std::vector<std::pair<std::int64_t, std::int64_t>>& wanted)
{
    PageRows page;
    const auto [g, s, p] = result.ownPlanet();
    std::vector<std::int64_t> arrived;
    std::string spare;
    while (stmt.step()) {
        const std::int64_t id = stmt.integer(0);
        const auto it = std::lower_bound(wanted.begin(), wanted.end(), std::pair(id, std::int64_t{-1}));
        if (it == wanted.end() || it->first != id)
            continue;
        const auto rg = coordinate(stmt, 1);
        const auto rs = coordinate(stmt, 2);
        const auto rp = coordinate(stmt, 3);
        if (!rg || !rs || !rp)
            throw storage::Error(storage::kTypeMismatch, "report " + std::to_string(id) + ": coordinates do not read");
        page.rows.beginRow();
        for (int column = 0; column < ResultSet::kFieldCount - 1; ++column)
            page.rows.appendField(detail::columnText(stmt, column, column, spare));
        page.rows.appendField(std::to_string(reportDistance(g, s, p, *rg, *rs, *rp)));
        page.rows.endRow();
        const std::size_t r = page.rows.size() - 1;
        const LootFigures figures =
            lootFigures(page.rows.field(r, RowField::Metal), page.rows.field(r, RowField::Crystal),
                        page.rows.field(r, RowField::Deuterium), {g, s, p}, {*rg, *rs, *rp}, result.raid());
        page.loot.push_back(lootCells(figures));
        page.fullLoot.push_back(fullLootCells(figures));
        arrived.push_back(it->second);
        // The alliance archive's rows go on with the sender after the report's columns.
        if (stmt.columnCount() > ResultSet::kFieldCount)
            page.senders.emplace_back(stmt.textView(ResultSet::kFieldCount));
    }
    // The rows come back in the database's order: put them in the result's.
    std::vector<std::size_t> order(arrived.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return arrived[a] < arrived[b]; });
    page.rows.reorder(order);
    std::vector<LootCells> loot, fullLoot;
    loot.reserve(order.size());
    fullLoot.reserve(order.size());
    for (const std::size_t i : order) {
        page.positions.push_back(arrived[i]);
        loot.push_back(std::move(page.loot[i]));
        fullLoot.push_back(std::move(page.fullLoot[i]));
    }
    page.loot = std::move(loot);
    page.fullLoot = std::move(fullLoot);
    if (!page.senders.empty()) {
        std::vector<std::string> senders;
        for (const std::size_t i : order)
            senders.push_back(std::move(page.senders[i]));
        page.senders = std::move(senders);
    }
    return page;
}

// The sections the page's rows lack, the loot on arrival and the widths of the whole result.
void finishPage(PageRows& page, const ResultIndex& result, std::vector<FilledSections> filled)
{
    const auto [g, s, p] = result.ownPlanet();
    page.filled = std::move(filled);
    if (result.arrival()) {
        // "К прилёту": the loot of the resources expected on arrival, the buildings from the report or the older
        // report that holds them.
        page.reportedOnly.assign(page.rows.size(), false);
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            const RowFields row(page.rows, r);
            const RowCopy* olderBuildings = page.filled[r].buildings();
            const std::optional<RowFields> older =
                olderBuildings ? std::optional<RowFields>(RowFields(*olderBuildings)) : std::nullopt;
            const ArrivalResources a =
                arrivalResources(row, older ? &*older : nullptr, *result.arrival(), {g, s, p}, result.raid());
            const auto target = coordinatesOf(row);
            const LootFigures figures = arrivalLoot(a, {g, s, p}, target, result.raid());
            page.loot[r] = lootCells(figures);
            page.fullLoot[r] = fullLootCells(figures);
            page.reportedOnly[r] = !a.buildingsKnown;
        }
    }
    for (int field = ResultIndex::kFirstWidthField; field <= ResultIndex::kLastWidthField; ++field)
        page.rows.raiseMaxTextLength(field, result.maxTextLength(field));
}

} // namespace

PageRows readPage(storage::Connection& connection, const ResultIndex& result, std::size_t first, std::size_t count)
{
    if (first >= result.size() || count == 0)
        return {};
    const PageStatement statement = pageStatement(result, first, std::min(result.size(), first + count));
    storage::Statement stmt = detail::prepareQuery(connection, statement.sql, statement.ids, ResultSet::kFieldCount);
    PageRows page = pageRows(stmt, result, statement.wanted);
    finishPage(page, result, olderSections(connection, page.rows));
    return page;
}

PageRows readPage(storage::ServerConnection& server, const ResultIndex& result, std::size_t first, std::size_t count)
{
    if (first >= result.size() || count == 0)
        return {};
    const PageStatement statement = pageStatement(result, first, std::min(result.size(), first + count));
    PageRows page;
    {
        storage::ServerRows rows = server.streamPrepared(serverSql(statement.sql), statement.ids);
        page = pageRows(rows, result, statement.wanted);
    }
    finishPage(page, result, olderSections(server, page.rows));
    return page;
}

PageRows readPage(const std::filesystem::path& db, const ResultIndex& result, std::size_t first, std::size_t count)
{
    if (first >= result.size() || count == 0)
        return {};
    storage::Connection connection = storage::Connection::openExisting(db, true);
    return readPage(connection, result, first, count);
}

} // namespace talvir::browse
