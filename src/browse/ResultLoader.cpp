// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a report query into a ResultSet: one pass over the rows with typed column reads, so a row costs
// no heap allocation of its own. The whole result held at once: the reference the result index is tested
// against, and the loader of a single report row.
#include "browse/QueryBuilder.h"
#include "browse/ResultSet.h"
#include "browse/RowReading.h"
#include "common/Distance.h"
#include "common/Numbers.h"
#include "storage/Connection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

namespace talvir::browse {

namespace {

constexpr int kLoadedColumns = 78; // ID and record fields 1..77; the universe column is not loaded

using detail::coordinate;

std::string_view integerText(std::int64_t v, char* buffer, std::size_t size)
{
    const auto [end, ec] = std::to_chars(buffer, buffer + size, v);
    (void)ec;
    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

} // namespace

LoadOutcome loadResult(const std::filesystem::path& db, const Query& query, const storage::OwnPlanetRow* ownPlanet,
                       std::optional<SortKey> sortKey, std::optional<SortDirection> sortDirection)
{
    LoadOutcome out;
    if (!ownPlanet)
        return out;
    const auto g = parseInt16(ownPlanet->galaxy);
    const auto s = parseInt16(ownPlanet->system);
    const auto p = parseInt16(ownPlanet->position);
    if (!g || !s || !p)
        return out;

    const bool byDistance = sortKey == SortKey::Distance;
    std::vector<std::int64_t> distances;
    ResultSet rows;
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(db, ec))
            return out;
        storage::Connection connection = storage::Connection::openExisting(db, true);
        storage::Statement stmt = detail::prepareQuery(connection, query.sql, query.bindings, kLoadedColumns + 1);

        std::string spare;
        while (stmt.step()) {
            const auto rg = coordinate(stmt, 1);
            const auto rs = coordinate(stmt, 2);
            const auto rp = coordinate(stmt, 3);
            if (!rg || !rs || !rp)
                return out;
            rows.beginRow();
            for (int column = 0; column < kLoadedColumns; ++column)
                rows.appendField(detail::columnText(stmt, column, column, spare));
            const std::int64_t distance = reportDistance(*g, *s, *p, *rg, *rs, *rp);
            char buffer[32];
            rows.appendField(integerText(distance, buffer, sizeof buffer));
            rows.endRow();
            if (byDistance)
                distances.push_back(distance);
        }
    } catch (const storage::Error&) {
        return out;
    }
    if (rows.size() == 0)
        return out;

    if (byDistance) {
        // Stable: rows at the same distance stay in the order the database gave them.
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (sortDirection == SortDirection::Ascending)
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return distances[a] < distances[b]; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return distances[a] > distances[b]; });
        rows.reorder(order);
    }
    rows.shrinkToFit();
    out.ok = true;
    out.rows = std::move(rows);
    return out;
}

std::optional<RowCopy> loadRowById(const std::filesystem::path& db, std::int64_t id, std::int64_t uni,
                                   const storage::OwnPlanetRow& ownPlanet)
{
    const storage::Bindings key{id, uni};
    {
        // Told apart first, so an unknown ID is not mistaken for a row that failed to load.
        storage::Connection connection = storage::Connection::openExisting(db, true);
        storage::Statement count = connection.prepare("SELECT COUNT(*) FROM planet WHERE ID = ? AND Uni = ?");
        count.bindAll(key);
        if (!count.step() || count.integer(0) == 0)
            return std::nullopt;
    }
    const Query query{"SELECT * FROM planet WHERE ID = ? AND Uni = ?", key};
    const LoadOutcome out = loadResult(db, query, &ownPlanet, std::nullopt, std::nullopt);
    if (!out.ok || out.rows.size() != 1)
        throw storage::Error(storage::kGenericError, "Доклад " + std::to_string(id) + " не удалось прочитать.");
    return out.rows.copyRow(0);
}

std::optional<RowCopy> loadRowById(storage::ServerConnection& server, std::int64_t id, std::int64_t uni,
                                   const storage::OwnPlanetRow& ownPlanet)
{
    storage::ServerRows stmt = server.stream(serverSql("SELECT * FROM planet WHERE ID = ? AND Uni = ?"), {id, uni});
    if (!stmt.step())
        return std::nullopt;
    const auto g = parseInt16(ownPlanet.galaxy);
    const auto s = parseInt16(ownPlanet.system);
    const auto p = parseInt16(ownPlanet.position);
    const auto rg = coordinate(stmt, 1);
    const auto rs = coordinate(stmt, 2);
    const auto rp = coordinate(stmt, 3);
    if (!g || !s || !p || !rg || !rs || !rp)
        throw storage::Error(storage::kGenericError, "Доклад " + std::to_string(id) + " не удалось прочитать.");
    RowCopy row;
    std::string spare;
    for (int column = 0; column < kLoadedColumns; ++column)
        row[static_cast<std::size_t>(column)] = detail::columnText(stmt, column, column, spare);
    row[RowField::Distance] = std::to_string(reportDistance(*g, *s, *p, *rg, *rs, *rp));
    return row;
}

} // namespace talvir::browse
