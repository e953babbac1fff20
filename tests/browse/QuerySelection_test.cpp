// SPDX-License-Identifier: GPL-3.0-or-later
// What the built statements select and how they order, on a real temporary archive.
#include "browse/ArchiveFixture.h"
#include "browse/FilterValues.h"
#include "browse/QueryBuilder.h"
#include "browse/QueryRequests.h"
#include "browse/ResultSet.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace talvir::browse {
namespace {

using test::StoredReport;

const DateTime kNow = test::kQueryNow;

QueryRequest controls()
{
    return test::plainRequest(SortDirection::Ascending, "[1:100:5] Родина");
}

QueryContext context(storage::OwnPlanetRow own = {"1", "100", "5", "Родина"}, std::int16_t hourOffset = 0)
{
    return test::plainContext({own}, hourOffset);
}

// IDs of the loaded rows in list order; empty when nothing was found.
std::vector<std::string> ids(const std::filesystem::path& db, const QueryRequest& c, const QueryContext& x)
{
    const BuildResult built = buildQuery(c, x, QueryState{});
    const LoadOutcome out = loadResult(db, statement(built.state), &x.ownPlanets.at(0), c.sortKey, c.sortDirection);
    std::vector<std::string> result;
    for (std::size_t r = 0; out.ok && r < out.rows.size(); ++r)
        result.emplace_back(out.rows.field(r, 0));
    return result;
}

using Ids = std::vector<std::string>;

TEST(QuerySelection, EverySectionCombinationRuns)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {{}, {.galaxy = 2, .nic = "O'Neil"}});
    const Selection selections[] = {Selection::All, Selection::Galaxies, Selection::Systems, Selection::Distance};
    const std::pair<TimeWindow, const char*> times[] = {{TimeWindow::All, "1"},
                                                        {TimeWindow::Hours, "5"},
                                                        {TimeWindow::Minutes, "30"},
                                                        {TimeWindow::Days, "2"},
                                                        {TimeWindow::Calendar, "27/6/2009"},
                                                        {TimeWindow::Calendar, "x"}};
    const FilterKind filters[] = {FilterKind::None, FilterKind::Players, FilterKind::Marks, FilterKind::Alliances};
    const SortKey sorts[] = {SortKey::Distance, SortKey::Time,      SortKey::Coords,    SortKey::Planets,
                             SortKey::Players,  SortKey::Marks,     SortKey::Resources, SortKey::Metal,
                             SortKey::Crystal,  SortKey::Deuterium, SortKey::Power,     SortKey::Fleet,
                             SortKey::Defence,  SortKey::Alliances};
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    int statements = 0;
    for (const Selection selection : selections)
        for (const auto& [time, amount] : times)
            for (const FilterKind filter : filters)
                for (const SortKey sort : sorts)
                    for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
                        QueryRequest c = controls();
                        c.selectionMode = selection;
                        c.selectionAmount = std::string("3");
                        c.timeMode = time;
                        c.timeAmount = amount;
                        c.filterKind = filter;
                        c.filterValue = "O'Neil";
                        c.sortKey = sort;
                        c.sortDirection = direction;
                        const Query q = statement(buildQuery(c, context(), QueryState{}).state);
                        SCOPED_TRACE(q.sql);
                        storage::Statement st = connection.prepare(q.sql);
                        st.bindAll(q.bindings);
                        EXPECT_NO_THROW(while (st.step()){});
                        ++statements;
                    }
    EXPECT_EQ(statements, 4 * 6 * 4 * 14 * 2);
}

TEST(QuerySelection, DistanceLimitIsStrictlyLess)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.galaxy = 1, .system = 100, .position = 5}, // 1: distance 5
                                      {.galaxy = 1, .system = 101, .position = 5}, // 2: 2795
                                      {.galaxy = 1, .system = 99, .position = 5},  // 3: 2795
                                      {.galaxy = 1, .system = 90, .position = 5},  // 4: 3650
                                      {.galaxy = 2, .system = 1, .position = 1},   // 5: 20000
                                      {.galaxy = 3, .system = 1, .position = 1},   // 6: 40000
                                      {.galaxy = 1, .system = 100, .position = 4}, // 7: 1005
                                  });
    QueryRequest c = controls();
    c.selectionMode = Selection::Distance;
    c.sortKey = SortKey::Coords;
    struct Case
    {
        const char* limit;
        Ids expected;
    };
    const Case cases[] = {
        {"2795", {"7", "1"}},
        {"2796", {"3", "7", "1", "2"}},
        {"3650", {"3", "7", "1", "2"}},
        {"3651", {"4", "3", "7", "1", "2"}},
        {"20000", {"4", "3", "7", "1", "2"}},
        {"20001", {"4", "3", "7", "1", "2", "5"}},
        {"5", {}},
        {"6", {"1"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.limit);
        c.selectionAmount = k.limit;
        EXPECT_EQ(ids(db.path(), c, context()), k.expected);
    }
}

TEST(QuerySelection, GalaxyAndSystemRanges)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.galaxy = 4, .system = 100, .position = 4},  // 1
                                      {.galaxy = 5, .system = 7, .position = 1},    // 2
                                      {.galaxy = 9, .system = 499, .position = 15}, // 3
                                      {.galaxy = 2, .system = 1, .position = 1},    // 4
                                      {.galaxy = 2, .system = 15, .position = 9},   // 5
                                      {.galaxy = 2, .system = 16, .position = 9},   // 6
                                      {.galaxy = 3, .system = 5, .position = 9},    // 7
                                  });
    QueryRequest c = controls();
    c.sortKey = SortKey::Coords;
    c.selectionMode = Selection::Galaxies;
    c.selectionAmount = std::string("3");
    EXPECT_EQ(ids(db.path(), c, context({"8", "100", "4", ""})), (Ids{"2", "3"}));
    c.selectionMode = Selection::Systems;
    c.selectionAmount = "10";
    EXPECT_EQ(ids(db.path(), c, context({"2", "5", "9", ""})), (Ids{"4", "5"}));
    c.selectionMode = Selection::All;
    EXPECT_EQ(ids(db.path(), c, context({"2", "5", "9", ""})), (Ids{"4", "5", "6", "7", "1", "2", "3"}));
}

TEST(QuerySelection, RowsWithCoordinatesBeyondSixteenBitsAreShownAndBreakNoQuery)
{
    // Another tool may write any whole number into a coordinate; such a row is loaded with its distance
    // taken to the largest one, and the rows beside it are found as ever.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.galaxy = 1, .system = 100, .position = 5},                 // 1: distance 5
                                      {.galaxy = kMax, .system = 1, .position = 1},                // 2: beyond reach
                                      {.galaxy = 1, .system = 4611686018427387904, .position = 1}, // 3
                                      {.galaxy = 1, .system = 40000, .position = 12},              // 4: 3793200
                                      {.galaxy = kMin, .system = kMin, .position = kMin},          // 5: beyond reach
                                      {.galaxy = 1, .system = 100, .position = kMax},              // 6: beyond reach
                                  });
    QueryRequest c = controls();
    c.sortKey = SortKey::Distance;
    c.sortDirection = SortDirection::Ascending;
    auto distances = [&](const QueryRequest& k) {
        const BuildResult built = buildQuery(k, context(), QueryState{});
        const LoadOutcome out =
            loadResult(db.path(), statement(built.state), &context().ownPlanets[0], k.sortKey, k.sortDirection);
        std::vector<std::string> rows;
        for (std::size_t r = 0; out.ok && r < out.rows.size(); ++r)
            rows.push_back(std::string(out.rows.field(r, 0)) + "@" + std::string(out.rows.field(r, 78)));
        return rows;
    };
    const std::string far = std::to_string(kMax);
    c.selectionMode = Selection::Distance;
    EXPECT_EQ(distances(c), (Ids{"1@5"}));
    // The galaxy range covers the rows of galaxy 1, whatever their system and position.
    c.selectionMode = Selection::Galaxies;
    c.selectionAmount = "1";
    const Ids byDistance = distances(c);
    ASSERT_EQ(byDistance.size(), 4u);
    EXPECT_EQ(byDistance[0], "1@5");
    EXPECT_EQ(byDistance[1], "4@3793200");
    EXPECT_EQ(std::set<std::string>(byDistance.begin() + 2, byDistance.end()),
              (std::set<std::string>{"3@" + far, "6@" + far}));
    c.sortKey = SortKey::Coords;
    EXPECT_EQ(distances(c), (Ids{"1@5", "6@" + far, "4@3793200", "3@" + far}));
}

TEST(QuerySelection, TimeWindows)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.date = "2026-06-15 11:30:00"}, // 1: half an hour ago
                                      {.date = "2026-06-15 10:00:00"}, // 2: two hours ago
                                      {.date = "2026-06-14 11:00:00"}, // 3: 25 hours ago
                                      {.date = "2026-06-12 12:00:00"}, // 4: three days ago
                                      {.date = "2026-06-15 13:00:00"}, // 5: in an hour (server clock ahead)
                                      {.date = "2026-06-15 00:00:00"}, // 6: midnight today
                                      {.date = "2026-06-14 23:59:59"}, // 7: just before
                                  });
    struct Case
    {
        const char* name;
        TimeWindow mode;
        const char* amount;
        std::int16_t offset;
        Ids expected;
    };
    const Case cases[] = {
        {"last hour", TimeWindow::Hours, "1", 0, {"1"}},
        {"hours with offset -1", TimeWindow::Hours, "5", -1, {"2", "1"}},
        {"hours with the server 2 hours ahead: its last 3 hours", TimeWindow::Hours, "3", 2, {"1", "5"}},
        {"hours: the server's last hour holds nothing", TimeWindow::Hours, "1", 3, {}},
        {"minutes with offset -1", TimeWindow::Minutes, "30", -1, {"1"}},
        {"minutes", TimeWindow::Minutes, "120", 0, {"2", "1"}},
        {"days", TimeWindow::Days, "1", 0, {"7", "6", "2", "1"}},
        {"days start regardless of the offset", TimeWindow::Days, "2", 10, {"3", "7", "6", "2", "1", "5"}},
        {"calendar from midnight", TimeWindow::Calendar, "15/6/2026", 0, {"6", "2", "1"}},
        {"calendar", TimeWindow::Calendar, "12/6/2026", 0, {"4", "3", "7", "6", "2", "1"}},
        {"calendar text that is no date", TimeWindow::Calendar, "вчера", 0, {}},
        {"everything", TimeWindow::All, "1", 0, {"4", "3", "7", "6", "2", "1", "5"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QueryRequest c = controls();
        c.timeMode = k.mode;
        c.timeAmount = k.amount;
        EXPECT_EQ(ids(db.path(), c, context({"1", "100", "5", ""}, k.offset)), k.expected);
    }
}

TEST(QuerySelection, FiltersByExactValueAndUniverse)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.nic = "O'Neil", .metka = "д'Артаньян"},                   // 1
                                      {.nic = "o'neil", .aliance = "Орден"},                      // 2
                                      {.nic = "O'Neil", .uni = 4},                                // 3: another universe
                                      {.nic = "Вася", .aliance = "Орден", .metka = "д'Артаньян"}, // 4
                                  });
    struct Case
    {
        FilterKind kind;
        const char* value;
        const char* universe;
        Ids expected;
    };
    const Case cases[] = {
        {FilterKind::Players, "O'Neil", "3", {"1"}},
        {FilterKind::Players, "O'Neil", "4", {"3"}},
        {FilterKind::Players, "O'", "3", {}},
        {FilterKind::Marks, "д'Артаньян", "3", {"1", "4"}},
        {FilterKind::Alliances, "Орден", "3", {"2", "4"}},
        {FilterKind::None, "", "3", {"1", "2", "4"}},
        {FilterKind::None, "", " 3 ", {"1", "2", "4"}},
        {FilterKind::None, "", "3 OR 1=1", {}},
        {FilterKind::None, "", "", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(caption(k.kind)) + " " + k.value + " / " + k.universe);
        QueryRequest c = controls();
        c.filterKind = k.kind;
        c.filterValue = k.value;
        QueryContext x = context();
        x.universe = k.universe;
        Ids found = ids(db.path(), c, x);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, k.expected);
    }
}

TEST(QuerySelection, Orders)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.galaxy = 1,
                                       .system = 2,
                                       .position = 3,
                                       .date = "2026-06-10 10:00:00",
                                       .nic = "борис",
                                       .aliance = "Б",
                                       .metka = "б",
                                       .planetName = "Вера",
                                       .metal = 100,
                                       .crystal = 2,
                                       .assaultPower = 10,
                                       .defencePower = 50},
                                      {.galaxy = 1,
                                       .system = 2,
                                       .position = 1,
                                       .date = "2026-06-12 10:00:00",
                                       .nic = "Анна",
                                       .aliance = "а",
                                       .metka = "Ё",
                                       .planetName = "ежевика",
                                       .crystal = 100,
                                       .deuterium = 1,
                                       .assaultPower = 70},
                                      {.galaxy = 2,
                                       .system = 1,
                                       .position = 1,
                                       .date = "2026-06-11 10:00:00",
                                       .nic = "Ёжик",
                                       .aliance = "Е",
                                       .metka = "в",
                                       .planetName = "Анна",
                                       .metal = 1,
                                       .deuterium = 60,
                                       .defencePower = 30},
                                      {.galaxy = 1,
                                       .system = 3,
                                       .position = 1,
                                       .date = "2026-06-09 10:00:00",
                                       .nic = "Вера",
                                       .aliance = "ё",
                                       .metka = "а",
                                       .planetName = "Ёлка",
                                       .metal = 50,
                                       .crystal = 50,
                                       .deuterium = 50,
                                       .assaultPower = 5,
                                       .defencePower = 5},
                                      {.nic = "Анна", .uni = 4}, // another universe: never listed
                                  });
    // Ascending order of each key over reports 1-4; the text keys in Russian alphabetical order, case ignored.
    struct Case
    {
        SortKey key;
        Ids ascending;
    };
    const Case cases[] = {
        {SortKey::Time, {"4", "1", "3", "2"}},
        {SortKey::Coords, {"2", "1", "4", "3"}},
        {SortKey::Planets, {"3", "1", "2", "4"}},
        {SortKey::Players, {"2", "1", "4", "3"}},
        {SortKey::Marks, {"4", "1", "3", "2"}},
        {SortKey::Alliances, {"2", "1", "3", "4"}},
        {SortKey::Resources, {"1", "3", "2", "4"}}, // 103, 121, 152, 225
        {SortKey::Metal, {"2", "3", "4", "1"}},
        {SortKey::Crystal, {"3", "1", "4", "2"}},
        {SortKey::Deuterium, {"1", "2", "4", "3"}},
        {SortKey::Fleet, {"3", "4", "1", "2"}},
        {SortKey::Defence, {"2", "4", "3", "1"}},
        {SortKey::Power, {"4", "3", "1", "2"}}, // 10, 30, 60, 70
        // From 1:100:5: 11915, then 12010 twice (entered in the database's order), then 20000.
        {SortKey::Distance, {"4", "1", "2", "3"}},
    };
    const auto reversed = [](Ids v) {
        std::reverse(v.begin(), v.end());
        return v;
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(caption(k.key)));
        const SortKey key = k.key;
        // Players, marks and alliances pair the other way round: "По возрастанию" lists them backwards.
        const bool textKey = key == SortKey::Players || key == SortKey::Marks || key == SortKey::Alliances;
        QueryRequest c = controls();
        c.sortKey = k.key;
        c.sortDirection = SortDirection::Ascending;
        const Ids up = ids(db.path(), c, context());
        c.sortDirection = SortDirection::Descending;
        const Ids down = ids(db.path(), c, context());
        if (key == SortKey::Distance) {
            ASSERT_EQ(up.size(), 4u);
            ASSERT_EQ(down.size(), 4u);
            EXPECT_EQ((Ids{up[0], up[3], down[0], down[3]}), (Ids{"4", "3", "3", "4"}));
            EXPECT_EQ((std::set<std::string>{up[1], up[2]}), (std::set<std::string>{"1", "2"}));
            continue;
        }
        EXPECT_EQ(up, textKey ? reversed(k.ascending) : k.ascending);
        EXPECT_EQ(down, textKey ? k.ascending : reversed(k.ascending));
    }
}

TEST(QuerySelection, FilterValueLists)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.nic = "Вера", .aliance = "Орден", .metka = "ферма"},
                                      {.nic = "борис", .metka = "--"},
                                      {.nic = "Анна", .metka = "ферма"},
                                      {.nic = "Ёжик"},
                                      {.nic = "Вера"},
                                      {.nic = "Гость", .uni = 4},
                                  });
    EXPECT_EQ(filterValues(db.path(), FilterKind::Players, "3"),
              (std::vector<std::string>{"Анна", "борис", "Вера", "Ёжик"}));
    EXPECT_EQ(filterValues(db.path(), FilterKind::Marks, "3"), (std::vector<std::string>{"--", "ферма"}));
    EXPECT_EQ(filterValues(db.path(), FilterKind::Alliances, "3"), (std::vector<std::string>{"--", "Орден"}));
    EXPECT_EQ(filterValues(db.path(), FilterKind::Players, "4"), (std::vector<std::string>{"Гость"}));
    EXPECT_EQ(filterValues(db.path(), FilterKind::Players, "абв"), std::vector<std::string>{});
    EXPECT_EQ(filterValues(db.path(), FilterKind::None, "3"), std::nullopt);
    EXPECT_EQ(filterValues(db.path(), std::nullopt, "3"), std::nullopt); // nothing chosen
}

} // namespace
} // namespace talvir::browse
