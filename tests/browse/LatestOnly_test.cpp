// SPDX-License-Identifier: GPL-3.0-or-later
// "Только последние": of each planet (universe, coordinates, planet name) only its newest report among the
// reports the other filters select, on an archive with several reports per planet, through every sort, time
// window, filter and page; the description; an archive made before the planet index.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/QueryChoices.h"
#include "browse/ResultIndex.h"
#include "storage/Connection.h"
#include "storage/PlanetIndex.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace talvir::browse {
namespace {

using test::StoredReport;

const storage::OwnPlanetRow kOwn{"2", "20", "5", "Родина"};
const DateTime kNow = *DateTime::make(2026, 6, 15, 12, 0, 0);

struct Chosen
{
    const char* name;
    browse::Selection selection;
    const char* amount;
    TimeWindow time;
    const char* timeAmount;
    FilterKind filter;
    const char* value;
};

QueryState stateFor(const Chosen& s, SortKey key, SortDirection direction, bool latest)
{
    QueryRequest c{s.selection, s.amount,          s.time, s.timeAmount, s.filter, s.value, key,
                   direction,   "[2:20:5] Родина", 0,      latest};
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    x.now = kNow;
    return buildQuery(c, x, QueryState{}).state;
}

// Few planets, many reports each: equal dates, a moon beside its planet, two players, another universe.
std::vector<StoredReport> archive()
{
    std::mt19937 random(7);
    std::vector<StoredReport> out;
    for (int i = 0; i < 400; ++i) {
        StoredReport r;
        r.galaxy = 1 + static_cast<int>(random() % 3);
        r.system = 18 + static_cast<int>(random() % 5);
        r.position = 4 + static_cast<int>(random() % 3);
        r.planetName = random() % 3 == 0 ? "Луна" : "Колония";
        r.moon = r.planetName == "Луна";
        // Hours 0..47 before now: the same hour often, so equal dates must fall to the higher ID.
        const int hours = static_cast<int>(random() % 48);
        r.date = kNow.addSeconds(-hours * 3600).sqlText();
        r.nic = random() % 2 ? "Анна" : "Борис";
        r.metal = static_cast<std::int64_t>(random() % 100000);
        r.assaultPower = static_cast<double>(random() % 1000);
        r.uni = random() % 10 == 0 ? 4 : 3;
        out.push_back(r);
    }
    return out;
}

std::vector<std::int64_t> ids(const ResultIndex& r)
{
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < r.size(); ++i)
        out.push_back(r.id(i));
    return out;
}

// The full result with every report dropped that a newer report of its planet in the same result outdoes.
std::vector<std::int64_t> newestOf(const std::vector<std::int64_t>& result, const std::vector<StoredReport>& stored)
{
    using Planet = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::string>;
    std::map<Planet, std::pair<std::string, std::int64_t>> newest;
    auto planet = [&](std::int64_t id) {
        const StoredReport& r = stored[static_cast<std::size_t>(id - 1)];
        return Planet{r.uni, r.galaxy, r.system, r.position, r.planetName};
    };
    for (const std::int64_t id : result) {
        const std::pair<std::string, std::int64_t> key{stored[static_cast<std::size_t>(id - 1)].date, id};
        auto [it, added] = newest.emplace(planet(id), key);
        if (!added && key > it->second)
            it->second = key;
    }
    std::vector<std::int64_t> out;
    for (const std::int64_t id : result)
        if (newest.at(planet(id)).second == id)
            out.push_back(id);
    return out;
}

const Chosen kSelections[] = {
    {"everything", Selection::All, "1", TimeWindow::All, "1", FilterKind::None, ""},
    {"last 20 hours", Selection::All, "1", TimeWindow::Hours, "20", FilterKind::None, ""},
    {"one player", Selection::All, "1", TimeWindow::All, "1", FilterKind::Players, "Анна"},
    {"two systems around, last day", Selection::Systems, "2", TimeWindow::Days, "1", FilterKind::None, ""},
    {"distance below 20001, player", Selection::Distance, "20001", TimeWindow::All, "1", FilterKind::Players, "Борис"},
    {"galaxies", Selection::Galaxies, "1", TimeWindow::Minutes, "900", FilterKind::None, ""},
};

TEST(LatestOnly, KeepsTheNewestReportOfEachPlanetAmongTheSelectedOnesInEveryOrder)
{
    test::TempDatabase db;
    const auto stored = archive();
    test::storeReports(db.path(), stored);
    std::size_t dropped = 0;
    for (const Chosen& s : kSelections) {
        for (const auto& key : kSortKeyChoices) {
            if (!key.listed)
                continue;
            for (const auto& direction : kSortDirectionChoices) {
                const SortKey k = key.value;
                const SortDirection d = direction.value;
                SCOPED_TRACE(std::string(s.name) + ", " + std::string(key.caption) + " " +
                             std::string(direction.caption));
                const RunOutcome all =
                    runResult(db.path(), stateFor(s, k, d, false), &kOwn, k, d, {"1", "0", "0", "0"});
                ASSERT_TRUE(all.ok);
                const RunOutcome latest =
                    runResult(db.path(), stateFor(s, k, d, true), &kOwn, k, d, {"1", "0", "0", "0"});
                ASSERT_TRUE(latest.ok);
                const auto want = newestOf(ids(all.result), stored);
                EXPECT_EQ(ids(latest.result), want);
                dropped += all.result.size() - want.size();
            }
        }
    }
    EXPECT_GT(dropped, 0u); // the archive does hold older reports that go
}

TEST(LatestOnly, PagesReadTheNewestReportsInTheirOrder)
{
    test::TempDatabase db;
    const auto stored = archive();
    test::storeReports(db.path(), stored);
    const Chosen everything = kSelections[0];
    const RunOutcome out = runResult(db.path(), stateFor(everything, SortKey::Time, SortDirection::Descending, true),
                                     &kOwn, SortKey::Time, SortDirection::Descending);
    ASSERT_TRUE(out.ok);
    ASSERT_GT(out.result.size(), 51u);
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>> seen;
    for (std::size_t first = 0; first < out.result.size(); first += 51) {
        const PageRows page = readPage(db.path(), out.result, first, 51);
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            EXPECT_EQ(page.positions[r], static_cast<std::int64_t>(first + r));
            const auto planet = std::tuple(
                std::stoll(std::string(page.rows.field(r, 1))), std::stoll(std::string(page.rows.field(r, 2))),
                std::stoll(std::string(page.rows.field(r, 3))), std::string(page.rows.field(r, 9)));
            EXPECT_TRUE(seen.insert(planet).second) << "a planet shows twice";
        }
    }
    EXPECT_EQ(seen.size(), out.result.size());
}

TEST(LatestOnly, DescriptionSaysSo)
{
    QueryRequest c{Selection::All,
                   "1",
                   TimeWindow::All,
                   "1",
                   FilterKind::Players,
                   "Анна",
                   SortKey::Time,
                   SortDirection::Descending,
                   "[2:20:5] Родина",
                   0,
                   true};
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    const BuildResult on = buildQuery(c, x, QueryState{});
    EXPECT_EQ(on.description, "От планеты [2:20:5] Родина От координат 1:1:1 до 9:499:15  из Игроки по Анна"
                              " последние доклады сортировка По времени По убыванию");
    c.latestOnly = false;
    const BuildResult off = buildQuery(c, x, on.state);
    EXPECT_EQ(off.description.find("последние"), std::string::npos);
    EXPECT_TRUE(off.state.latest.sql.empty());
    // The value goes in bound, in the subquery too.
    EXPECT_EQ(statement(on.state).sql.find("Анна"), std::string::npos);
}

TEST(LatestOnly, AnArchiveWithoutThePlanetIndexGetsItAndGivesTheSameResult)
{
    test::TempDatabase db;
    const auto stored = archive();
    test::storeReports(db.path(), stored);
    const Chosen s = kSelections[2];
    const RunOutcome before = runResult(db.path(), stateFor(s, SortKey::Metal, SortDirection::Descending, true), &kOwn,
                                        SortKey::Metal, SortDirection::Descending);
    {
        storage::Connection c = storage::Connection::open(db.path());
        // The run before made it: the fixture's archive has no report key, which would serve these queries.
        ASSERT_TRUE(storage::hasPlanetIndex(c));
        c.exec("DROP INDEX planet_uni_planet");
        ASSERT_FALSE(storage::hasPlanetIndex(c));
    }
    const RunOutcome after = runResult(db.path(), stateFor(s, SortKey::Metal, SortDirection::Descending, true), &kOwn,
                                       SortKey::Metal, SortDirection::Descending);
    EXPECT_EQ(ids(after.result), ids(before.result));
    storage::Connection c = storage::Connection::openExisting(db.path(), true);
    EXPECT_TRUE(storage::hasPlanetIndex(c));
}

} // namespace
} // namespace talvir::browse
