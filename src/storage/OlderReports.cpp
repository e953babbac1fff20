// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/OlderReports.h"

#include <algorithm>
#include <stdexcept>

namespace talvir::storage {

std::string olderReportsSql(std::size_t count)
{
    std::string sql = "WITH wish(k, id, g, s, p, name, date, flag) AS (VALUES ";
    for (std::size_t k = 0; k < count; ++k)
        sql += k ? ", (?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?)";
    // The planet's reports before this one, newest first, down an index over the report key (Uni,
    // coordinates, name, date; the ID behind it orders copies of one date).
    sql += ") SELECT wish.k, src.* FROM wish"
           " JOIN planet AS cur ON cur.ID = wish.id AND cur.GalaxyID = wish.g AND cur.SolarsystemID = wish.s"
           " AND cur.PlanetID = wish.p AND cur.PlanetName = wish.name AND cur.date = wish.date"
           " JOIN planet AS src ON src.ID = (SELECT q.ID FROM planet AS q WHERE q.Uni = cur.Uni"
           " AND q.GalaxyID = cur.GalaxyID AND q.SolarsystemID = cur.SolarsystemID AND q.PlanetID = cur.PlanetID"
           " AND q.PlanetName = cur.PlanetName AND q.date < cur.date"
           " AND (CASE wish.flag WHEN 74 THEN q.HasFleet WHEN 75 THEN q.HasDefence WHEN 76 THEN q.HasBuildings"
           " ELSE q.HasResearch END) <> 0"
           " ORDER BY q.date DESC, q.ID DESC LIMIT 1)";
    return sql;
}

std::string olderSectionIdColumn(int flag)
{
    const char* const names[] = {"HasFleet", "HasDefence", "HasBuildings", "HasResearch"};
    const std::string has = names[flag >= 74 && flag <= 77 ? flag - 74 : 2];
    // Only a stored number other than 0 holds the section for certain; for any other value (a text, NULL) the
    // older report is asked for, and the caller reads the flag as the list does.
    return "CASE WHEN typeof(planet." + has + ") IN ('integer', 'real') AND planet." + has +
           " <> 0 THEN NULL ELSE (SELECT q.ID FROM planet AS q WHERE q.Uni = planet.Uni"
           " AND q.GalaxyID = planet.GalaxyID AND q.SolarsystemID = planet.SolarsystemID"
           " AND q.PlanetID = planet.PlanetID AND q.PlanetName = planet.PlanetName AND q.date < planet.date AND q." +
           has + " <> 0 ORDER BY q.date DESC, q.ID DESC LIMIT 1) END";
}

namespace {

constexpr const char* kLevelNames[] = {"MetalMine",    "CrystalMine",    "DeuteriumSynthesizer",
                                       "MetalStorage", "CrystalStorage", "DeuteriumTank"};
constexpr const char* kHeldBuildings = "COALESCE(planet.HasBuildings <> 0, false)";

} // namespace

std::string serverOlderBuildingsJoin()
{
    std::string sql = " LEFT JOIN LATERAL (SELECT";
    for (const char* name : kLevelNames)
        sql += std::string(" q.") + name + " AS older_" + name + ",";
    sql += std::string(" true AS older_found FROM planet AS q WHERE NOT ") + kHeldBuildings +
           " AND q.Uni = planet.Uni AND q.GalaxyID = planet.GalaxyID AND q.SolarsystemID = planet.SolarsystemID"
           " AND q.PlanetID = planet.PlanetID AND q.PlanetName = planet.PlanetName AND q.date < planet.date"
           " AND q.HasBuildings <> 0 ORDER BY q.date DESC, q.ID DESC LIMIT 1) AS older ON true";
    return sql;
}

std::string serverOlderBuildingsColumns()
{
    std::string sql;
    for (const char* name : kLevelNames)
        sql += std::string("CASE WHEN ") + kHeldBuildings + " THEN planet." + name + " ELSE older.older_" + name +
               " END, ";
    sql += std::string("CASE WHEN ") + kHeldBuildings + " OR older.older_found THEN 1 ELSE 0 END, NULL";
    return sql;
}

Statement prepareBuildingLevels(Connection& db)
{
    return db.prepare("SELECT MetalMine, CrystalMine, DeuteriumSynthesizer, MetalStorage, CrystalStorage,"
                      " DeuteriumTank FROM planet WHERE ID = ?");
}

std::optional<std::array<double, 6>> readBuildingLevels(Statement& stmt, std::int64_t id)
{
    stmt.reset();
    stmt.bind(1, id);
    if (!stmt.step())
        return std::nullopt;
    std::array<double, 6> levels{};
    for (int c = 0; c < 6; ++c)
        levels[static_cast<std::size_t>(c)] =
            stmt.type(c) == ColumnType::Integer || stmt.type(c) == ColumnType::Real ? stmt.real(c) : 0.0;
    return levels;
}

Bindings olderReportBindings(const std::vector<OlderReportWish>& wishes)
{
    Bindings values;
    values.reserve(wishes.size() * 8);
    for (std::size_t k = 0; k < wishes.size(); ++k) {
        const OlderReportWish& w = wishes[k];
        values.emplace_back(static_cast<std::int64_t>(k));
        values.emplace_back(w.reportId);
        values.emplace_back(w.galaxy);
        values.emplace_back(w.system);
        values.emplace_back(w.position);
        values.emplace_back(w.planetName);
        values.emplace_back(w.date);
        values.emplace_back(std::int64_t{w.sectionFlag});
    }
    return values;
}

Statement prepareOlderReports(Connection& db, const std::vector<OlderReportWish>& wishes)
{
    if (wishes.empty() || wishes.size() > kOlderWishesPerStatement)
        throw std::invalid_argument("prepareOlderReports: between 1 and 500 wishes");
    const Bindings values = olderReportBindings(wishes);
    Statement stmt = db.prepare(olderReportsSql(wishes.size()));
    stmt.bindAll(values);
    return stmt;
}

} // namespace talvir::storage
