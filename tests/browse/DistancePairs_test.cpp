// SPDX-License-Identifier: GPL-3.0-or-later
// One distance everywhere: for targets above and below the own planet, the list's distance column, the
// distance filter's boundary, the distance sort, the detail tab, the flight calculator, the database's own
// function and the marked list read back from the archive all give the game's distance.
#include "browse/ArchiveFixture.h"
#include "browse/MarkedArchive.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultIndex.h"
#include "browse/ResultSet.h"
#include "common/Distance.h"
#include "fleet/FlightCalculator.h"
#include "fleet/ReportDetail.h"
#include "storage/Connection.h"
#include "support/DistancePairs.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace talvir::browse {
namespace {

using test::kDistancePairs;

const storage::OwnPlanetRow kOwn{std::to_string(test::kPairOwnGalaxy), std::to_string(test::kPairOwnSystem),
                                 std::to_string(test::kPairOwnPosition), "Родина"};

// The report of pair k has the ID k + 1.
void storePairs(const std::filesystem::path& db)
{
    std::vector<test::StoredReport> reports;
    for (const auto& pair : kDistancePairs)
        reports.push_back({.galaxy = pair.galaxy,
                           .system = pair.system,
                           .position = pair.position,
                           .planetName = pair.name,
                           .metal = 100000});
    test::storeReports(db, reports);
}

QueryState stateFor(Selection selection, const std::string& amount, SortDirection direction)
{
    QueryRequest c;
    c.selectionMode = selection;
    c.selectionAmount = amount;
    c.timeMode = TimeWindow::All;
    c.filterKind = FilterKind::None;
    c.sortKey = SortKey::Distance;
    c.sortDirection = direction;
    c.ownPlanetText = test::kPairOwnText;
    c.ownPlanetIndex = 0;
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    return buildQuery(c, x, QueryState{}).state;
}

// The whole list of a run, as the list pages it: ID -> its row copy, and the IDs in list order.
struct Listed
{
    std::vector<std::int64_t> order;
    std::map<std::int64_t, RowCopy> rows;
};

Listed listed(const std::filesystem::path& db, const QueryState& state, SortDirection direction)
{
    Listed out;
    const RunOutcome run = runResult(db, state, &kOwn, SortKey::Distance, direction);
    if (!run.ok)
        return out;
    const PageRows page = readPage(db, run.result, 0, run.result.size());
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const std::int64_t id = std::stoll(std::string(page.rows.field(r, 0)));
        out.order.push_back(id);
        out.rows.emplace(id, page.rows.copyRow(r));
    }
    return out;
}

TEST(DistancePairs, TheOneFunctionGivesTheGamesDistance)
{
    for (const auto& pair : kDistancePairs) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(reportDistance(test::kPairOwnGalaxy, test::kPairOwnSystem, test::kPairOwnPosition, pair.galaxy,
                                 pair.system, pair.position),
                  pair.distance);
        // The same the other way round: the distance does not care which planet is the own one.
        EXPECT_EQ(reportDistance(pair.galaxy, pair.system, pair.position, test::kPairOwnGalaxy, test::kPairOwnSystem,
                                 test::kPairOwnPosition),
                  pair.distance);
    }
}

TEST(DistancePairs, ListDatabaseDetailTabAndCalculatorAgree)
{
    test::TempDatabase db;
    storePairs(db.path());
    const Listed all =
        listed(db.path(), stateFor(Selection::All, "1", SortDirection::Ascending), SortDirection::Ascending);
    ASSERT_EQ(all.rows.size(), std::size(kDistancePairs));
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    for (std::size_t k = 0; k < std::size(kDistancePairs); ++k) {
        const auto& pair = kDistancePairs[k];
        SCOPED_TRACE(pair.name);
        const std::string expected = std::to_string(pair.distance);
        const std::int64_t id = static_cast<std::int64_t>(k) + 1;
        const RowCopy& row = all.rows.at(id);
        EXPECT_EQ(row[78], expected); // the list's "Расстояние"

        storage::Statement sql =
            connection.prepare("SELECT talvir_distance(?, ?, ?, GalaxyID, SolarsystemID, PlanetID) FROM planet "
                               "WHERE ID = ?");
        sql.bindAll({test::kPairOwnGalaxy, test::kPairOwnSystem, test::kPairOwnPosition, id});
        ASSERT_TRUE(sql.step());
        EXPECT_EQ(sql.text(0), expected);

        EXPECT_EQ((*loadRowById(db.path(), id, 3, kOwn))[78], expected); // the row the detail command reads

        const fleet::ReportDetail detail = fleet::fillReportDetail(
            row, fleet::OwnPlanet{kOwn.galaxy, kOwn.system, kOwn.position, kOwn.name}, {"0", "0", "0"}, "1");
        EXPECT_EQ(detail.general[3], expected); // "Расстояние" of the tab "Статистика"
        fleet::ShipCounts ships;
        ships.fill("0");
        EXPECT_EQ(fleet::calculateFlight(detail.inputs, ships, "1").distance,
                  expected); // the calculator after the handover
    }
}

TEST(DistancePairs, TheFilterKeepsWhatIsStrictlyCloser)
{
    test::TempDatabase db;
    storePairs(db.path());
    for (std::size_t k = 0; k < std::size(kDistancePairs); ++k) {
        const auto& pair = kDistancePairs[k];
        SCOPED_TRACE(pair.name);
        const std::int64_t id = static_cast<std::int64_t>(k) + 1;
        for (const std::int64_t limit : {pair.distance, pair.distance + 1}) {
            const Listed within =
                listed(db.path(), stateFor(Selection::Distance, std::to_string(limit), SortDirection::Ascending),
                       SortDirection::Ascending);
            EXPECT_EQ(within.rows.count(id) == 1, limit > pair.distance) << "limit " << limit;
            // Whatever the limit, every row it keeps is closer than it.
            for (const auto& [other, row] : within.rows)
                EXPECT_LT(std::stoll(row[78]), limit) << "ID " << other;
        }
    }
    // From 3:112:8 "3000" keeps what is within three systems and leaves out 56 systems down.
    const Listed within3000 =
        listed(db.path(), stateFor(Selection::Distance, "3000", SortDirection::Ascending), SortDirection::Ascending);
    EXPECT_EQ(within3000.order, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DistancePairs, SortByDistanceThenFromElevenElevenThenId)
{
    test::TempDatabase db;
    storePairs(db.path());
    // Equal distances from 3:112:8 go by the distance from 1:11:11 and then by ID: 2:499:15 (20000 from there)
    // before 4:112:8 (60000); 1:13:1 (2890) before 1:1:1 (3650) before 5:1:1 (80000); the rest of galaxy 3 is
    // 40000 from there, so the ID decides.
    const std::vector<std::int64_t> up{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 16, 15, 17};
    EXPECT_EQ(
        listed(db.path(), stateFor(Selection::All, "1", SortDirection::Ascending), SortDirection::Ascending).order, up);
    EXPECT_EQ(
        listed(db.path(), stateFor(Selection::All, "1", SortDirection::Descending), SortDirection::Descending).order,
        std::vector<std::int64_t>(up.rbegin(), up.rend()));
    // Below 40000 the two galaxies away drop out and the rest keeps its order.
    const std::vector<std::int64_t> near(up.begin(), up.end() - 3);
    EXPECT_EQ(
        listed(db.path(), stateFor(Selection::Distance, "40000", SortDirection::Ascending), SortDirection::Ascending)
            .order,
        near);
    EXPECT_EQ(
        listed(db.path(), stateFor(Selection::Distance, "40000", SortDirection::Descending), SortDirection::Descending)
            .order,
        std::vector<std::int64_t>(near.rbegin(), near.rend()));
}

TEST(DistancePairs, MarkedEntriesReadBackMeasureFromTheirOrigin)
{
    test::TempDatabase db;
    storePairs(db.path());
    const Listed all =
        listed(db.path(), stateFor(Selection::All, "1", SortDirection::Ascending), SortDirection::Ascending);
    ASSERT_EQ(all.rows.size(), std::size(kDistancePairs));
    // Entries kept by an earlier version carry its distance text; what reads is measured again from the origin.
    std::vector<MarkedEntry> kept;
    for (std::int64_t id = 1; id <= static_cast<std::int64_t>(std::size(kDistancePairs)); ++id) {
        RowCopy row = all.rows.at(id);
        row[78] = "245";
        kept.push_back({row, "От [3:112:8] Родина", static_cast<std::int16_t>(id)});
    }
    RowCopy odd = all.rows.at(10);
    odd[78] = "245";
    kept.push_back({odd, "От ", 18});               // no own planet in the origin
    kept.push_back({odd, "От [3:112] Родина", 19}); // an origin that does not read
    odd[2] = "сто";
    kept.push_back({odd, "От [3:112:8] Родина", 20}); // a target that does not read
    storeMarkedEntries(db.path(), kept);

    const std::vector<MarkedEntry> loaded = loadMarkedEntries(db.path());
    ASSERT_EQ(loaded.size(), kept.size());
    for (std::size_t k = 0; k < std::size(kDistancePairs); ++k) {
        SCOPED_TRACE(kDistancePairs[k].name);
        EXPECT_EQ(loaded[k].row[78], std::to_string(kDistancePairs[k].distance));
        EXPECT_EQ(loaded[k].origin, "От [3:112:8] Родина");
    }
    for (std::size_t k = std::size(kDistancePairs); k < kept.size(); ++k)
        EXPECT_EQ(loaded[k].row[78], "245") << kept[k].origin;
    // Measured from the planet in the origin, not from another planet: 1:100:5 to 3:81:8 is two galaxies.
    kept.resize(1);
    kept[0].row = all.rows.at(10);
    kept[0].origin = "От [1:100:5] Колония";
    storeMarkedEntries(db.path(), kept);
    EXPECT_EQ(loadMarkedEntries(db.path())[0].row[78], "40000");
}

} // namespace
} // namespace talvir::browse
