// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/PlanetReports.h"

#include "browse/RowReading.h"
#include "common/Numbers.h"
#include "storage/Connection.h"

namespace talvir::browse {

std::vector<RowCopy> planetReports(const std::filesystem::path& db, std::int64_t uni, const Coordinates& planet,
                                   const std::optional<std::string>& name)
{
    std::string sql = "SELECT * FROM planet WHERE Uni = ? AND GalaxyID = ? AND SolarsystemID = ? AND PlanetID = ?";
    storage::Bindings bindings{uni, planet[0], planet[1], planet[2]};
    if (name) {
        sql += " AND PlanetName = ?";
        bindings.emplace_back(*name);
    }
    sql += " ORDER BY date, ID";

    storage::Connection connection = storage::Connection::openExisting(db, true);
    storage::Statement stmt = detail::prepareQuery(connection, sql, bindings, kRowFieldCount - 1);
    std::vector<RowCopy> rows;
    std::string spare;
    while (stmt.step()) {
        RowCopy& row = rows.emplace_back();
        for (int column = 0; column < kRowFieldCount - 1; ++column)
            row[static_cast<std::size_t>(column)] = detail::columnText(stmt, column, column, spare);
    }
    return rows;
}

std::vector<RowCopy> planetReportsOf(const std::filesystem::path& db, std::string_view universe, const RowCopy& row)
{
    const auto planet = originCoordinates("[" + row[RowField::GalaxyID] + ":" + row[RowField::SolarsystemID] + ":" +
                                          row[RowField::PlanetID] + "]");
    const auto uni = parseInt16(universe);
    if (!planet || !uni)
        return {};
    return planetReports(db, *uni, *planet, row[RowField::PlanetName]);
}

std::string planetTitle(const RowCopy& row)
{
    return "[" + row[RowField::GalaxyID] + ":" + row[RowField::SolarsystemID] + ":" + row[RowField::PlanetID] + "] " +
           row[RowField::PlanetName];
}

} // namespace talvir::browse
