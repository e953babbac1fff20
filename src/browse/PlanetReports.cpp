// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/PlanetReports.h"

#include "browse/QueryBuilder.h"
#include "browse/RowReading.h"
#include "common/Numbers.h"
#include "storage/Connection.h"

namespace talvir::browse {

namespace {

// One statement for both engines: the planet's reports by date, then ID.
Query planetReportsQuery(std::int64_t uni, const Coordinates& planet, const std::optional<std::string>& name)
{
    Query query{"SELECT * FROM planet WHERE Uni = ? AND GalaxyID = ? AND SolarsystemID = ? AND PlanetID = ?",
                {uni, planet[0], planet[1], planet[2]}};
    if (name) {
        query.sql += " AND PlanetName = ?";
        query.bindings.emplace_back(*name);
    }
    query.sql += " ORDER BY date, ID";
    return query;
}

// The rows of either engine as the list reads them; the alliance archive's own columns after the report's
// (the sender, the time received) are not part of a row.
template <class Rows> std::vector<RowCopy> readRows(Rows& stmt)
{
    std::vector<RowCopy> rows;
    std::string spare;
    while (stmt.step()) {
        RowCopy& row = rows.emplace_back();
        for (int column = 0; column < kRowFieldCount - 1; ++column)
            row[static_cast<std::size_t>(column)] = detail::columnText(stmt, column, column, spare);
    }
    return rows;
}

struct PlanetOfRow
{
    std::int64_t uni;
    Coordinates planet;
};

std::optional<PlanetOfRow> planetOfRow(std::string_view universe, const RowCopy& row)
{
    const auto planet = originCoordinates("[" + row[RowField::GalaxyID] + ":" + row[RowField::SolarsystemID] + ":" +
                                          row[RowField::PlanetID] + "]");
    const auto uni = parseInt16(universe);
    if (!planet || !uni)
        return std::nullopt;
    return PlanetOfRow{*uni, *planet};
}

} // namespace

std::vector<RowCopy> planetReports(const std::filesystem::path& db, std::int64_t uni, const Coordinates& planet,
                                   const std::optional<std::string>& name)
{
    const Query query = planetReportsQuery(uni, planet, name);
    storage::Connection connection = storage::Connection::openExisting(db, true);
    storage::Statement stmt = detail::prepareQuery(connection, query.sql, query.bindings, kRowFieldCount - 1);
    return readRows(stmt);
}

std::vector<RowCopy> planetReports(storage::ServerConnection& server, std::int64_t uni, const Coordinates& planet,
                                   const std::optional<std::string>& name)
{
    const Query query = planetReportsQuery(uni, planet, name);
    storage::ServerRows rows = server.stream(serverSql(query.sql), query.bindings);
    return readRows(rows);
}

std::vector<RowCopy> planetReportsOf(const std::filesystem::path& db, std::string_view universe, const RowCopy& row)
{
    const auto of = planetOfRow(universe, row);
    return of ? planetReports(db, of->uni, of->planet, row[RowField::PlanetName]) : std::vector<RowCopy>{};
}

std::vector<RowCopy> planetReportsOf(storage::ServerConnection& server, std::string_view universe, const RowCopy& row)
{
    const auto of = planetOfRow(universe, row);
    return of ? planetReports(server, of->uni, of->planet, row[RowField::PlanetName]) : std::vector<RowCopy>{};
}

std::string planetTitle(const RowCopy& row)
{
    return "[" + row[RowField::GalaxyID] + ":" + row[RowField::SolarsystemID] + ":" + row[RowField::PlanetID] + "] " +
           row[RowField::PlanetName];
}

} // namespace talvir::browse
