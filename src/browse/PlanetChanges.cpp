// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/PlanetChanges.h"

#include "browse/ListCells.h"
#include "browse/QueryBuilder.h"
#include "browse/RowReading.h"
#include "common/Numbers.h"

#include <charconv>
#include <unordered_map>

namespace talvir::browse {

namespace {

constexpr int kFleetField = 56;
constexpr int kDefenceField = 57;
constexpr int kHasFleetField = 74;
constexpr int kHasDefenceField = 75;

Change compare(std::string_view now, std::string_view before, std::string_view date)
{
    Change c;
    const auto a = parseDecimal(now);
    const auto b = parseDecimal(before);
    if (!a || !b || *a == *b)
        return c;
    c.direction = *a > *b ? Change::Up : Change::Down;
    c.previous.assign(before);
    c.previousDate.assign(date);
    return c;
}

// The statement of the previous reports of a page's rows, their values, and each ID's page row.
struct ChangesStatement
{
    std::string sql;
    storage::Bindings ids;
    std::unordered_map<std::int64_t, std::size_t> rowOf;
};

ChangesStatement changesStatement(const ResultSet& rows)
{
    ChangesStatement out;
    // The previous report of each page report's planet: one step down the planet index from the report.
    out.sql = "SELECT cur.ID, prev.AssaultPower, prev.DefencePower, prev.date, prev.HasFleet, prev.HasDefence"
              " FROM planet AS cur"
              " JOIN planet AS prev ON prev.ID = (SELECT p.ID FROM planet AS p WHERE p.Uni = cur.Uni"
              " AND p.GalaxyID = cur.GalaxyID AND p.SolarsystemID = cur.SolarsystemID"
              " AND p.PlanetID = cur.PlanetID AND p.PlanetName = cur.PlanetName"
              " AND (p.date, p.ID) < (cur.date, cur.ID) ORDER BY p.date DESC, p.ID DESC LIMIT 1)"
              " WHERE cur.ID IN (";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::int64_t id = 0;
        const std::string_view text = rows.field(r, RowField::ID);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (ec != std::errc() || end != text.data() + text.size())
            continue;
        out.rowOf.emplace(id, r);
        out.sql += out.ids.empty() ? "?" : ", ?";
        out.ids.emplace_back(id);
    }
    out.sql += ")";
    return out;
}

template <class Rows>
void readChanges(Rows& stmt, const ResultSet& rows, const ChangesStatement& statement, std::vector<RowChanges>& out)
{
    std::string fleet, defence, date, hasFleet, hasDefence, spare;
    while (stmt.step()) {
        const auto it = statement.rowOf.find(stmt.integer(0));
        if (it == statement.rowOf.end())
            continue;
        const std::size_t r = it->second;
        fleet.assign(detail::columnText(stmt, 1, kFleetField, spare));
        defence.assign(detail::columnText(stmt, 2, kDefenceField, spare));
        date.assign(detail::columnText(stmt, 3, detail::kDateColumn, spare));
        hasFleet.assign(detail::columnText(stmt, 4, kHasFleetField, spare));
        hasDefence.assign(detail::columnText(stmt, 5, kHasDefenceField, spare));
        // A value a report did not see (stored as 0) is no value to compare.
        if (sectionHeld(rows.field(r, kHasFleetField)) && sectionHeld(hasFleet))
            out[r].fleet = compare(rows.field(r, kFleetField), fleet, date);
        if (sectionHeld(rows.field(r, kHasDefenceField)) && sectionHeld(hasDefence))
            out[r].defence = compare(rows.field(r, kDefenceField), defence, date);
    }
}

} // namespace

std::vector<RowChanges> planetChanges(storage::Connection& connection, const ResultSet& rows)
{
    std::vector<RowChanges> out(rows.size());
    const ChangesStatement statement = changesStatement(rows);
    if (statement.ids.empty())
        return out;
    storage::Statement stmt = detail::prepareQuery(connection, statement.sql, statement.ids);
    readChanges(stmt, rows, statement, out);
    return out;
}

std::vector<RowChanges> planetChanges(storage::ServerConnection& server, const ResultSet& rows)
{
    std::vector<RowChanges> out(rows.size());
    const ChangesStatement statement = changesStatement(rows);
    if (statement.ids.empty())
        return out;
    storage::ServerRows stmt = server.stream(serverSql(statement.sql), statement.ids);
    readChanges(stmt, rows, statement, out);
    return out;
}

} // namespace talvir::browse
