// What the built statements select and how they order, on a real temporary archive.
#include "browse/ArchiveFixture.h"
#include "browse/FilterValues.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultSet.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace talvir::browse {
namespace {

using test::StoredReport;

const DateTime kNow = *DateTime::make(2026, 6, 15, 12, 0, 0);

QueryControls controls()
{
    QueryControls c;
    c.selectionMode = "Все";
    c.selectionAmount = "20001";
    c.timeMode = "Все";
    c.timeAmount = "1";
    c.filterKind = "Нет";
    c.sortKey = "По времени";
    c.sortDirection = "По возрастанию";
    c.ownPlanetText = "[1:100:5] Родина";
    c.ownPlanetIndex = 0;
    return c;
}

QueryContext context(storage::OwnPlanetRow own = {"1", "100", "5", "Родина"}, std::int16_t hourOffset = 0)
{
    QueryContext x;
    x.ownPlanets = {own};
    x.universe = "3";
    x.hourOffset = hourOffset;
    x.now = kNow;
    return x;
}

// IDs of the loaded rows in list order; empty when nothing was found.
std::vector<std::string> ids(const std::filesystem::path& db, const QueryControls& c, const QueryContext& x)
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
    const char* selections[] = {"Все", "По галактикам", "По системам", "По расстоянию"};
    const std::pair<const char*, const char*> times[] = {
        {"Все", "1"}, {"Часы", "5"}, {"Минуты", "30"}, {"Дни", "2"}, {"Календарь", "27/6/2009"}, {"Календарь", "x"}};
    const char* filters[] = {"Нет", "Игроки", "Метки", "Альянсы"};
    const char* sorts[] = {"По расстоянию", "По времени", "По координатам", "По планетам", "По игрокам",
                           "По Меткам",     "По ресурсам", "По металлу",    "По кристаллу", "По дейтерию",
                           "По силе",       "По флоту",   "По обороне",     "По альянсам"};
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    int statements = 0;
    for (const char* selection : selections)
        for (const auto& [time, amount] : times)
            for (const char* filter : filters)
                for (const char* sort : sorts)
                    for (const char* direction : {"По возрастанию", "По убыванию"}) {
                        QueryControls c = controls();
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
                        EXPECT_NO_THROW(while (st.step()) {});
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
    QueryControls c = controls();
    c.selectionMode = "По расстоянию";
    c.sortKey = "По координатам";
    struct Case { const char* limit; Ids expected; };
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
                                      {.galaxy = 4, .system = 100, .position = 4}, // 1
                                      {.galaxy = 5, .system = 7, .position = 1},   // 2
                                      {.galaxy = 9, .system = 499, .position = 15}, // 3
                                      {.galaxy = 2, .system = 1, .position = 1},   // 4
                                      {.galaxy = 2, .system = 15, .position = 9},  // 5
                                      {.galaxy = 2, .system = 16, .position = 9},  // 6
                                      {.galaxy = 3, .system = 5, .position = 9},   // 7
                                  });
    QueryControls c = controls();
    c.sortKey = "По координатам";
    c.selectionMode = "По галактикам";
    c.selectionAmount = std::string("3");
    EXPECT_EQ(ids(db.path(), c, context({"8", "100", "4", ""})), (Ids{"2", "3"}));
    c.selectionMode = "По системам";
    c.selectionAmount = "10";
    EXPECT_EQ(ids(db.path(), c, context({"2", "5", "9", ""})), (Ids{"4", "5"}));
    c.selectionMode = "Все";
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
                                      {.galaxy = 1, .system = 100, .position = 5},        // 1: distance 5
                                      {.galaxy = kMax, .system = 1, .position = 1},       // 2: beyond reach
                                      {.galaxy = 1, .system = 4611686018427387904, .position = 1}, // 3
                                      {.galaxy = 1, .system = 40000, .position = 12},     // 4: 3793200
                                      {.galaxy = kMin, .system = kMin, .position = kMin}, // 5: beyond reach
                                      {.galaxy = 1, .system = 100, .position = kMax},     // 6: beyond reach
                                  });
    QueryControls c = controls();
    c.sortKey = "По расстоянию";
    c.sortDirection = "По возрастанию";
    auto distances = [&](const QueryControls& k) {
        const BuildResult built = buildQuery(k, context(), QueryState{});
        const LoadOutcome out =
            loadResult(db.path(), statement(built.state), &context().ownPlanets[0], k.sortKey, k.sortDirection);
        std::vector<std::string> rows;
        for (std::size_t r = 0; out.ok && r < out.rows.size(); ++r)
            rows.push_back(std::string(out.rows.field(r, 0)) + "@" + std::string(out.rows.field(r, 78)));
        return rows;
    };
    const std::string far = std::to_string(kMax);
    c.selectionMode = "По расстоянию";
    EXPECT_EQ(distances(c), (Ids{"1@5"}));
    // The galaxy range covers the rows of galaxy 1, whatever their system and position.
    c.selectionMode = "По галактикам";
    c.selectionAmount = "1";
    const Ids byDistance = distances(c);
    ASSERT_EQ(byDistance.size(), 4u);
    EXPECT_EQ(byDistance[0], "1@5");
    EXPECT_EQ(byDistance[1], "4@3793200");
    EXPECT_EQ(std::set<std::string>(byDistance.begin() + 2, byDistance.end()),
              (std::set<std::string>{"3@" + far, "6@" + far}));
    c.sortKey = "По координатам";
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
    struct Case { const char* name; const char* mode; const char* amount; std::int16_t offset; Ids expected; };
    const Case cases[] = {
        {"last hour", "Часы", "1", 0, {"1"}},
        {"hours with offset -1", "Часы", "5", -1, {"2", "1"}},
        {"hours with the server 2 hours ahead: its last 3 hours", "Часы", "3", 2, {"1", "5"}},
        {"hours: the server's last hour holds nothing", "Часы", "1", 3, {}},
        {"minutes with offset -1", "Минуты", "30", -1, {"1"}},
        {"minutes", "Минуты", "120", 0, {"2", "1"}},
        {"days", "Дни", "1", 0, {"7", "6", "2", "1"}},
        {"days start regardless of the offset", "Дни", "2", 10, {"3", "7", "6", "2", "1", "5"}},
        {"calendar from midnight", "Календарь", "15/6/2026", 0, {"6", "2", "1"}},
        {"calendar", "Календарь", "12/6/2026", 0, {"4", "3", "7", "6", "2", "1"}},
        {"calendar text that is no date", "Календарь", "вчера", 0, {}},
        {"everything", "Все", "1", 0, {"4", "3", "7", "6", "2", "1", "5"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QueryControls c = controls();
        c.timeMode = k.mode;
        c.timeAmount = k.amount;
        EXPECT_EQ(ids(db.path(), c, context({"1", "100", "5", ""}, k.offset)), k.expected);
    }
}

TEST(QuerySelection, FiltersByExactValueAndUniverse)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.nic = "O'Neil", .metka = "д'Артаньян"}, // 1
                                      {.nic = "o'neil", .aliance = "Орден"},   // 2
                                      {.nic = "O'Neil", .uni = 4},             // 3: another universe
                                      {.nic = "Вася", .aliance = "Орден", .metka = "д'Артаньян"}, // 4
                                  });
    struct Case { const char* kind; const char* value; const char* universe; Ids expected; };
    const Case cases[] = {
        {"Игроки", "O'Neil", "3", {"1"}},
        {"Игроки", "O'Neil", "4", {"3"}},
        {"Игроки", "O'", "3", {}},
        {"Метки", "д'Артаньян", "3", {"1", "4"}},
        {"Альянсы", "Орден", "3", {"2", "4"}},
        {"Нет", "", "3", {"1", "2", "4"}},
        {"Нет", "", " 3 ", {"1", "2", "4"}},
        {"Нет", "", "3 OR 1=1", {}},
        {"Нет", "", "", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.value + " / " + k.universe);
        QueryControls c = controls();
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
    test::storeReports(
        db.path(),
        {
            {.galaxy = 1, .system = 2, .position = 3, .date = "2026-06-10 10:00:00", .nic = "борис", .aliance = "Б",
             .metka = "б", .planetName = "Вера", .metal = 100, .crystal = 2, .assaultPower = 10, .defencePower = 50},
            {.galaxy = 1, .system = 2, .position = 1, .date = "2026-06-12 10:00:00", .nic = "Анна", .aliance = "а",
             .metka = "Ё", .planetName = "ежевика", .crystal = 100, .deuterium = 1, .assaultPower = 70},
            {.galaxy = 2, .system = 1, .position = 1, .date = "2026-06-11 10:00:00", .nic = "Ёжик", .aliance = "Е",
             .metka = "в", .planetName = "Анна", .metal = 1, .deuterium = 60, .defencePower = 30},
            {.galaxy = 1, .system = 3, .position = 1, .date = "2026-06-09 10:00:00", .nic = "Вера", .aliance = "ё",
             .metka = "а", .planetName = "Ёлка", .metal = 50, .crystal = 50, .deuterium = 50, .assaultPower = 5,
             .defencePower = 5},
            {.nic = "Анна", .uni = 4}, // another universe: never listed
        });
    // Ascending order of each key over reports 1-4; the text keys in Russian alphabetical order, case ignored.
    struct Case { const char* key; Ids ascending; };
    const Case cases[] = {
        {"По времени", {"4", "1", "3", "2"}},
        {"По координатам", {"2", "1", "4", "3"}},
        {"По планетам", {"3", "1", "2", "4"}},
        {"По игрокам", {"2", "1", "4", "3"}},
        {"По Меткам", {"4", "1", "3", "2"}},
        {"По альянсам", {"2", "1", "3", "4"}},
        {"По ресурсам", {"1", "3", "2", "4"}}, // 103, 121, 152, 225
        {"По металлу", {"2", "3", "4", "1"}},
        {"По кристаллу", {"3", "1", "4", "2"}},
        {"По дейтерию", {"1", "2", "4", "3"}},
        {"По флоту", {"3", "4", "1", "2"}},
        {"По обороне", {"2", "4", "3", "1"}},
        {"По силе", {"4", "3", "1", "2"}},   // 10, 30, 60, 70
        // From 1:100:5: 11915, then 12010 twice (entered in the database's order), then 20000.
        {"По расстоянию", {"4", "1", "2", "3"}},
    };
    const auto reversed = [](Ids v) {
        std::reverse(v.begin(), v.end());
        return v;
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        const std::string key = k.key;
        // Players, marks and alliances pair the other way round: "По возрастанию" lists them backwards.
        const bool textKey = key == "По игрокам" || key == "По Меткам" || key == "По альянсам";
        QueryControls c = controls();
        c.sortKey = k.key;
        c.sortDirection = "По возрастанию";
        const Ids up = ids(db.path(), c, context());
        c.sortDirection = "По убыванию";
        const Ids down = ids(db.path(), c, context());
        if (key == "По расстоянию") {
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
    EXPECT_EQ(filterValues(db.path(), "Игроки", "3"), (std::vector<std::string>{"Анна", "борис", "Вера", "Ёжик"}));
    EXPECT_EQ(filterValues(db.path(), "Метки", "3"), (std::vector<std::string>{"--", "ферма"}));
    EXPECT_EQ(filterValues(db.path(), "Альянсы", "3"), (std::vector<std::string>{"--", "Орден"}));
    EXPECT_EQ(filterValues(db.path(), "Игроки", "4"), (std::vector<std::string>{"Гость"}));
    EXPECT_EQ(filterValues(db.path(), "Игроки", "абв"), std::vector<std::string>{});
    EXPECT_EQ(filterValues(db.path(), "Нет", "3"), std::nullopt);
    EXPECT_EQ(filterValues(db.path(), "Кланы", "3"), std::nullopt);
}

} // namespace
} // namespace talvir::browse
