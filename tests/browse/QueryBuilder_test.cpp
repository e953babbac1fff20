// SPDX-License-Identifier: GPL-3.0-or-later
// The query builder as a pure function of the control texts: clauses, bound values, description, repairs.
// What the statements select on a real database is tested in QuerySelection_test.cpp.
#include "browse/QueryBuilder.h"
#include "browse/QueryRequests.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

using storage::Bindings;

const DateTime kNow = test::kQueryNow;

QueryRequest controls()
{
    return test::plainRequest(SortDirection::Descending, "[1:150:7] Родина");
}

QueryContext context(std::int16_t hourOffset = 0)
{
    return test::plainContext({{"1", "150", "7", "Родина"}, {"2", "5", "9", "Колония"}, {"8", "100", "4", "Дальняя"}},
                              hourOffset);
}

BuildResult build(const QueryRequest& c, const QueryContext& x = context(), const QueryState& previous = {})
{
    return buildQuery(c, x, previous);
}

TEST(QueryBuilder, EverythingByTime)
{
    const BuildResult r = build(controls());
    const Query q = statement(r.state);
    EXPECT_EQ(q.sql, "SELECT * FROM planet WHERE +GalaxyID BETWEEN 0 AND 100 AND +SolarsystemID BETWEEN 0 AND 500 "
                     "AND +PlanetID BETWEEN 0 AND 16 AND Uni = ? ORDER BY date DESC");
    EXPECT_EQ(q.bindings, (Bindings{std::int64_t{3}}));
    EXPECT_EQ(r.description,
              "От планеты [1:150:7] Родина От координат 1:1:1 до 9:499:15  сортировка По времени По убыванию");
    EXPECT_EQ(r.selectionAmountVisible, false);
    EXPECT_EQ(r.timeAmountVisible, false);
    EXPECT_FALSE(r.selectionAmountText);
    EXPECT_FALSE(r.timeAmountText);
    EXPECT_FALSE(r.calendarPanelPlaced);
}

TEST(QueryBuilder, CoordinateSections)
{
    struct Case
    {
        const char* name;
        std::optional<Selection> mode;
        const char* amount;
        int planet;
        std::string sql;
        Bindings bindings;
        std::string part;
    };
    const Case cases[] = {
        {"distance",
         Selection::Distance,
         "20001",
         0,
         " WHERE talvir_distance(?, ?, ?, GalaxyID, SolarsystemID, PlanetID) < ?",
         {std::int64_t{1}, std::int64_t{150}, std::int64_t{7}, std::int64_t{20001}},
         " С расстояние до 20001"},
        {"distance keeps the typed text",
         Selection::Distance,
         " 2.5 ",
         0,
         " WHERE talvir_distance(?, ?, ?, GalaxyID, SolarsystemID, PlanetID) < ?",
         {std::int64_t{1}, std::int64_t{150}, std::int64_t{7}, std::int64_t{2}},
         " С расстояние до  2.5 "},
        {"systems raised to 1",
         Selection::Systems,
         "10",
         1,
         " WHERE GalaxyID = ? AND SolarsystemID > ? AND SolarsystemID < ?",
         {std::int64_t{2}, std::int64_t{0}, std::int64_t{16}},
         " От координат 2:1:9 до 2:15:9 "},
        {"systems lowered to 499",
         Selection::Systems,
         "450",
         2,
         " WHERE GalaxyID = ? AND SolarsystemID > ? AND SolarsystemID < ?",
         {std::int64_t{8}, std::int64_t{0}, std::int64_t{500}},
         " От координат 8:1:4 до 8:499:4 "},
        {"galaxies lowered to 9",
         Selection::Galaxies,
         "3",
         2,
         " WHERE GalaxyID > ? AND GalaxyID < ?",
         {std::int64_t{4}, std::int64_t{10}},
         " От координат 5:100:4 до 9:100:4 "},
        {"galaxies raised to 1",
         Selection::Galaxies,
         "4",
         1,
         " WHERE GalaxyID > ? AND GalaxyID < ?",
         {std::int64_t{0}, std::int64_t{7}},
         " От координат 1:5:9 до 6:5:9 "},
        {"negative amount gives an empty range",
         Selection::Galaxies,
         "-2",
         0,
         " WHERE GalaxyID > ? AND GalaxyID < ?",
         {std::int64_t{2}, std::int64_t{0}},
         " От координат 3:150:7 до -1:150:7 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueryRequest in = controls();
        in.selectionMode = c.mode;
        in.selectionAmount = c.amount;
        in.ownPlanetIndex = c.planet;
        const BuildResult r = build(in);
        EXPECT_EQ(r.state.coordinate.sql, c.sql);
        EXPECT_EQ(r.state.coordinate.bindings, c.bindings);
        EXPECT_EQ(r.state.coordinatePart, c.part);
        EXPECT_EQ(r.selectionAmountVisible, true);
    }
}

TEST(QueryBuilder, FailedCoordinateSectionKeepsThePreviousOne)
{
    QueryRequest first = controls();
    first.selectionMode = Selection::Distance;
    const QueryState previous = build(first).state;

    struct Case
    {
        const char* name;
        std::optional<Selection> mode;
        const char* amount;
        int planet;
        storage::OwnPlanetRow own;
    };
    const Case cases[] = {
        {"no own planet chosen", Selection::Distance, "100", -1, {"1", "150", "7", ""}},
        {"index beyond the list", Selection::Systems, "100", 5, {"1", "150", "7", ""}},
        {"unreadable galaxy", Selection::Distance, "100", 0, {"x", "150", "7", ""}},
        {"unreadable system", Selection::Systems, "100", 0, {"1", "", "7", ""}},
        {"16-bit overflow of low", Selection::Galaxies, "32767", 0, {"-5", "150", "7", ""}},
        {"16-bit overflow of high", Selection::Systems, "32767", 0, {"1", "150", "7", ""}},
        {"nothing chosen", std::nullopt, "100", 0, {"1", "150", "7", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueryRequest in = controls();
        in.selectionMode = c.mode;
        in.selectionAmount = c.amount;
        in.ownPlanetIndex = c.planet;
        in.ownPlanetText = "";
        QueryContext x = context();
        x.ownPlanets = {c.own};
        const BuildResult r = build(in, x, previous);
        EXPECT_EQ(r.state.coordinate, previous.coordinate);
        EXPECT_EQ(r.state.coordinatePart, previous.coordinatePart);
        EXPECT_FALSE(r.selectionAmountVisible);
        // The other sections still run; the description begins with the empty selector text.
        EXPECT_EQ(r.description, "От планеты  С расстояние до 20001 сортировка По времени По убыванию");
    }
    // Before any successful coordinate section the statement has no WHERE, so it cannot run.
    QueryRequest none = controls();
    none.selectionMode = Selection::Distance;
    none.ownPlanetIndex = -1;
    EXPECT_EQ(statement(build(none).state).sql, "SELECT * FROM planet AND Uni = ? ORDER BY date DESC");
}

TEST(QueryBuilder, SelectionWithoutOwnPlanetNeedsNone)
{
    // "Все" reads no coordinate of the own planet, so an empty own-planet list does not stop it.
    QueryRequest in = controls();
    in.ownPlanetIndex = -1;
    QueryContext x = context();
    x.ownPlanets.clear();
    EXPECT_EQ(build(in, x).state.coordinatePart, " От координат 1:1:1 до 9:499:15 ");
}

TEST(QueryBuilder, TimeWindows)
{
    struct Case
    {
        const char* name;
        TimeWindow mode;
        const char* amount;
        std::int16_t offset;
        std::string start; // bound start of the window
        std::string end;   // bound end: now, or the server's now when the server is ahead
        std::string part;
    };
    const Case cases[] = {
        {"hours with offset -1", TimeWindow::Hours, "5", -1, "2026-06-15 06:00:00", "2026-06-15 12:00:00",
         " за время с 15.06.2026 06:00:00 по 15.06.2026 12:00:00"},
        {"minutes with offset -1", TimeWindow::Minutes, "30", -1, "2026-06-15 10:30:00", "2026-06-15 12:00:00",
         " за время с 15.06.2026 10:30:00 по 15.06.2026 12:00:00"},
        {"days ignore the offset at the start", TimeWindow::Days, "2", 5, "2026-06-13 12:00:00", "2026-06-15 17:00:00",
         " за время с 13.06.2026 12:00:00 по 15.06.2026 17:00:00"},
        // N - H = -2: the window starts two hours after the local now, and ends at the server's now three
        // hours after it: the server's last hour.
        {"double minus", TimeWindow::Hours, "1", 3, "2026-06-15 14:00:00", "2026-06-15 15:00:00",
         " за время с 15.06.2026 14:00:00 по 15.06.2026 15:00:00"},
        {"minutes with the server ahead", TimeWindow::Minutes, "30", 2, "2026-06-15 13:30:00", "2026-06-15 14:00:00",
         " за время с 15.06.2026 13:30:00 по 15.06.2026 14:00:00"},
        {"days across a month", TimeWindow::Days, "20", 0, "2026-05-26 12:00:00", "2026-06-15 12:00:00",
         " за время с 26.05.2026 12:00:00 по 15.06.2026 12:00:00"},
        {"calendar from midnight", TimeWindow::Calendar, "27/6/2009", 3, "2009-06-27 00:00:00", "2026-06-15 15:00:00",
         " за время с 27/6/2009 по 15.06.2026 15:00:00"},
        {"calendar day first", TimeWindow::Calendar, "3/12/2025", 0, "2025-12-03 00:00:00", "2026-06-15 12:00:00",
         " за время с 3/12/2025 по 15.06.2026 12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueryRequest in = controls();
        in.timeMode = c.mode;
        in.timeAmount = c.amount;
        const BuildResult r = build(in, context(c.offset));
        EXPECT_EQ(r.state.time.sql, " AND date BETWEEN ? AND ?");
        EXPECT_EQ(r.state.time.bindings, (Bindings{c.start, c.end}));
        EXPECT_EQ(r.state.timePart, c.part);
        EXPECT_EQ(r.timeAmountVisible, true);
        EXPECT_FALSE(r.timeAmountText);
        EXPECT_EQ(r.calendarPanelPlaced, c.mode == TimeWindow::Calendar);
    }
}

TEST(QueryBuilder, CalendarTextReadsTheDatesAUserTypes)
{
    struct Case
    {
        const char* text;
        const char* start; // bound start of the window
    };
    const Case cases[] = {
        {"1/1/26", "2026-01-01 00:00:00"},           {"27/6/09", "2009-06-27 00:00:00"},
        {"01.01.2026", "2026-01-01 00:00:00"},       {"7.3.26", "2026-03-07 00:00:00"},
        {"2026-01-01", "2026-01-01 00:00:00"},       {"2026-6-5", "2026-06-05 00:00:00"},
        {"01.01.2026 18:30", "2026-01-01 18:30:00"}, {"2026-01-01 18:30:15", "2026-01-01 18:30:15"},
        {"1/1/26 7:05", "2026-01-01 07:05:00"},      {"  29.02.2024   23:59:59 ", "2024-02-29 23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QueryRequest in = controls();
        in.timeMode = TimeWindow::Calendar;
        in.timeAmount = c.text;
        const BuildResult r = build(in);
        EXPECT_EQ(r.state.time.sql, " AND date BETWEEN ? AND ?");
        EXPECT_EQ(r.state.time.bindings, (Bindings{std::string(c.start), std::string("2026-06-15 12:00:00")}));
        EXPECT_EQ(r.state.timePart, std::string(" за время с ") + c.text + " по 15.06.2026 12:00:00");
    }
}

TEST(QueryBuilder, CalendarTextThatIsNoDate)
{
    for (const char* text : {"31/2/2026", "вчера", "27/6", "1", "1/1/026", "1/1/2026x", "1.1/2026", "2026/01/01",
                             "2026-1", "26-01-01", "2026-02-30", "29.02.2027", "1/1/26 25:00", "1/1/26 18",
                             "1/1/26 18:3", "1/1/26 18:30:1", "1/1/2618:30", "1/1/26 18:30 x", "1/13/26"}) {
        SCOPED_TRACE(text);
        QueryRequest in = controls();
        in.timeMode = TimeWindow::Calendar;
        in.timeAmount = text;
        const BuildResult r = build(in);
        EXPECT_EQ(r.state.time.sql, " AND 0");
        EXPECT_TRUE(r.state.time.bindings.empty());
        EXPECT_EQ(r.state.timePart, std::string(" за время с ") + text + " по 15.06.2026 12:00:00");
        EXPECT_FALSE(r.timeAmountText); // a calendar text is never repaired
    }
}

TEST(QueryBuilder, AmountRepairs)
{
    struct Case
    {
        const char* name;
        TimeWindow timeMode;
        const char* timeAmount;
        std::int16_t offset;
        const char* selectionAmount;
        std::optional<std::string> timeRepair, selectionRepair;
    };
    const Case cases[] = {
        {"empty selection amount", TimeWindow::All, "1", 0, "", std::nullopt, "1"},
        {"letters in the selection amount", TimeWindow::All, "1", 0, "abc", std::nullopt, "1"},
        {"distance beyond 32 bits", TimeWindow::All, "1", 0, "2147483648", std::nullopt, "1"},
        {"the smallest 32-bit distance", TimeWindow::All, "1", 0, "-2147483648", std::nullopt, "1"},
        {"letters in hours", TimeWindow::Hours, "abc", 0, "5", "1", std::nullopt},
        {"empty time amount, even in all", TimeWindow::All, "", 0, "5", "1", std::nullopt},
        {"letters repaired outside the calendar too", TimeWindow::All, "x", 0, "5", "1", std::nullopt},
        {"offset minus amount leaves 16 bits", TimeWindow::Hours, "-32000", 1000, "5", "1", std::nullopt},
        {"empty calendar text", TimeWindow::Calendar, "", 0, "5", "1", std::nullopt},
        {"fraction is read, not repaired", TimeWindow::Hours, "2.5", 0, "7.5", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueryRequest in = controls();
        in.selectionMode = Selection::Distance;
        in.timeMode = c.timeMode;
        in.timeAmount = c.timeAmount;
        in.selectionAmount = c.selectionAmount;
        const BuildResult r = build(in, context(c.offset));
        EXPECT_EQ(r.timeAmountText, c.timeRepair);
        EXPECT_EQ(r.selectionAmountText, c.selectionRepair);
        if (c.selectionRepair) {
            EXPECT_EQ(r.state.coordinate.bindings.back(), storage::Value(std::int64_t{1}));
            EXPECT_EQ(r.state.coordinatePart, " С расстояние до 1");
        }
    }
    // The repaired hour count is the one the window uses: letters in "Часы" give the last hour.
    QueryRequest in = controls();
    in.timeMode = TimeWindow::Hours;
    in.timeAmount = "abc";
    EXPECT_EQ(build(in).state.time.bindings.front(), storage::Value(std::string("2026-06-15 11:00:00")));
}

TEST(QueryBuilder, TheAmountReadsForTheModeInUse)
{
    // A distance reaches 160000 (eight galaxies): in the distance mode the amount is read in 32 bits, while
    // galaxy and system counts keep to 16 bits and a larger count is repaired to "1".
    struct Case
    {
        const char* name;
        Selection mode;
        const char* amount;
        std::optional<std::string> repair;
        storage::Value lastBinding;
    };
    const Case cases[] = {
        {"two galaxies away", Selection::Distance, "40000", std::nullopt, std::int64_t{40000}},
        {"the largest distance", Selection::Distance, "2147483647", std::nullopt, std::int64_t{2147483647}},
        {"a rounded distance", Selection::Distance, "40000.5", std::nullopt, std::int64_t{40000}},
        {"beyond 32 bits", Selection::Distance, "2147483648", "1", std::int64_t{1}},
        {"-32768 galaxies", Selection::Galaxies, "-32768", "1", std::int64_t{3}},
        {"-32768 is a distance like another", Selection::Distance, "-32768", std::nullopt, std::int64_t{-32768}},
        {"40000 galaxies", Selection::Galaxies, "40000", "1", std::int64_t{3}},
        {"40000 systems", Selection::Systems, "40000", "1", std::int64_t{152}},
        {"32767 systems would overflow", Selection::Systems, "32767", std::nullopt, std::monostate{}},
        {"a hidden amount is left as typed", Selection::All, "40000", std::nullopt, std::monostate{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueryRequest in = controls();
        in.selectionMode = c.mode;
        in.selectionAmount = c.amount;
        const BuildResult r = build(in);
        EXPECT_EQ(r.selectionAmountText, c.repair);
        const auto& bindings = r.state.coordinate.bindings;
        EXPECT_EQ(bindings.empty() ? storage::Value{} : bindings.back(), c.lastBinding);
    }
    QueryRequest in = controls();
    in.selectionMode = Selection::Distance;
    in.selectionAmount = "40000";
    EXPECT_EQ(build(in).state.coordinatePart, " С расстояние до 40000");
}

TEST(QueryBuilder, Filters)
{
    struct Case
    {
        const char* name;
        FilterKind kind;
        const char* value;
        const char* universe;
        std::string sql;
        Bindings bindings;
        std::string part;
    };
    const Case cases[] = {
        {"none", FilterKind::None, "Вася", "7", " AND Uni = ?", {std::int64_t{7}}, ""},
        {"players",
         FilterKind::Players,
         "P",
         "7",
         " AND nic = ? AND Uni = ?",
         {std::string("P"), std::int64_t{7}},
         " из Игроки по P"},
        {"marks with an apostrophe",
         FilterKind::Marks,
         "д'Артаньян",
         "7",
         " AND metka = ? AND Uni = ?",
         {std::string("д'Артаньян"), std::int64_t{7}},
         " из Метки по д'Артаньян"},
        {"alliances",
         FilterKind::Alliances,
         "--",
         "12",
         " AND aliance = ? AND Uni = ?",
         {std::string("--"), std::int64_t{12}},
         " из Альянсы по --"},
        {"universe that is no number",
         FilterKind::None,
         "",
         "3; DROP TABLE planet",
         " AND Uni = ?",
         {std::string("3; DROP TABLE planet")},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueryRequest in = controls();
        in.filterKind = c.kind;
        in.filterValue = c.value;
        QueryContext x = context();
        x.universe = c.universe;
        const BuildResult r = build(in, x);
        EXPECT_EQ(r.state.filter.sql, c.sql);
        EXPECT_EQ(r.state.filter.bindings, c.bindings);
        EXPECT_EQ(r.state.filterPart, c.part);
    }
}

TEST(QueryBuilder, ListsWithNothingChosenKeepTheirSections)
{
    QueryRequest first = controls();
    first.timeMode = TimeWindow::Hours;
    first.timeAmount = "5";
    first.filterKind = FilterKind::Players;
    first.filterValue = "P";
    first.sortKey = SortKey::Metal;
    const QueryState previous = build(first).state;

    QueryRequest in = first;
    in.timeMode = std::nullopt;
    in.filterKind = std::nullopt;
    in.sortKey = std::nullopt;
    in.sortDirection = std::nullopt;
    const BuildResult r = build(in, context(), previous);
    EXPECT_EQ(r.state.time, previous.time);
    EXPECT_EQ(r.state.timePart, previous.timePart);
    EXPECT_EQ(r.state.filter, previous.filter);
    EXPECT_EQ(r.state.filterPart, previous.filterPart);
    EXPECT_EQ(r.state.order, previous.order);
    EXPECT_EQ(r.state.orderKey, SortKey::Metal);
    EXPECT_TRUE(r.state.orderDescending);
    EXPECT_FALSE(r.timeAmountVisible);
    // The description names what the lists show: nothing for the empty sort lists.
    EXPECT_EQ(r.description, "От планеты [1:150:7] Родина за время с 15.06.2026 07:00:00 по 15.06.2026 12:00:00 "
                             "От координат 1:1:1 до 9:499:15  из Игроки по P сортировка  ");

    // A key with no direction chosen: anything but "По возрастанию" counts as descending.
    in = first;
    in.sortDirection = std::nullopt;
    EXPECT_EQ(build(in).state.order.sql, " ORDER BY Metal DESC");
}

TEST(QueryBuilder, ReversedTextKeys)
{
    QueryRequest in = controls();
    in.sortKey = SortKey::Players;
    in.sortDirection = SortDirection::Ascending;
    EXPECT_EQ(build(in).state.order.sql, " ORDER BY nic COLLATE russian DESC");
    EXPECT_TRUE(build(in).state.orderDescending);
    in.sortDirection = SortDirection::Descending;
    EXPECT_EQ(build(in).state.order.sql, " ORDER BY nic COLLATE russian");
    EXPECT_FALSE(build(in).state.orderDescending);
    EXPECT_EQ(build(in).state.orderKey, SortKey::Players);
}

TEST(QueryBuilder, FullDescription)
{
    QueryRequest in = controls();
    in.selectionMode = Selection::Distance;
    in.timeMode = TimeWindow::Minutes;
    in.timeAmount = "30";
    in.filterKind = FilterKind::Marks;
    in.filterValue = "ферма";
    in.sortKey = SortKey::Distance;
    in.sortDirection = SortDirection::Ascending;
    const BuildResult r = build(in, context(-1));
    EXPECT_EQ(r.description, "От планеты [1:150:7] Родина за время с 15.06.2026 10:30:00 по 15.06.2026 12:00:00 "
                             "С расстояние до 20001 из Метки по ферма сортировка По расстоянию По возрастанию");
    const Query q = statement(r.state);
    EXPECT_EQ(q.sql, "SELECT * FROM planet WHERE talvir_distance(?, ?, ?, GalaxyID, SolarsystemID, PlanetID) < ? "
                     "AND date BETWEEN ? AND ? AND metka = ? AND Uni = ? "
                     "ORDER BY talvir_distance(1, 11, 11, GalaxyID, SolarsystemID, PlanetID)");
    EXPECT_EQ(q.bindings, (Bindings{std::int64_t{1}, std::int64_t{150}, std::int64_t{7}, std::int64_t{20001},
                                    std::string("2026-06-15 10:30:00"), std::string("2026-06-15 12:00:00"),
                                    std::string("ферма"), std::int64_t{3}}));
}

TEST(QueryBuilder, StatementsForTheServer)
{
    const struct
    {
        const char* sqlite;
        const char* server;
    } cases[] = {
        // Parameters numbered in order; a numbered one keeps its number and the next bare one follows it.
        {"SELECT * FROM planet WHERE nic = ? AND Uni = ?", "SELECT * FROM planet WHERE nic = $1 AND Uni = $2"},
        {"SELECT a FROM t WHERE x = ?2 OR y = ?1 OR z = ?", "SELECT a FROM t WHERE x = $2 OR y = $1 OR z = $3"},
        // A question mark in a quoted text is no parameter; the text stays as it is.
        {"SELECT 'да?', 'it''s ?' FROM t WHERE a = ?", "SELECT 'да?', 'it''s ?' FROM t WHERE a = $1"},
        // Each term of the statement's own order places NULL where SQLite does; a subquery's order is its own.
        {"SELECT * FROM planet ORDER BY nic COLLATE russian DESC, ID DESC",
         "SELECT * FROM planet ORDER BY nic COLLATE talvir_ru DESC NULLS LAST, ID DESC NULLS LAST"},
        {"SELECT * FROM planet ORDER BY (SELECT q.x FROM planet AS q ORDER BY q.date DESC, q.ID LIMIT 1), ID",
         "SELECT * FROM planet ORDER BY (SELECT q.x FROM planet AS q ORDER BY q.date DESC, q.ID LIMIT 1) NULLS FIRST,"
         " ID NULLS FIRST"},
        {"SELECT * FROM planet ORDER BY date LIMIT 5", "SELECT * FROM planet ORDER BY date NULLS FIRST LIMIT 5"},
        // The planner's hints are SQLite's alone; the empty window's 0 is false, a 0 in arithmetic stays.
        {"SELECT ID FROM planet NOT INDEXED WHERE Uni = ? AND 0", "SELECT ID FROM planet WHERE Uni = $1 AND false"},
        {"SELECT 1 FROM planet AS newer INDEXED BY planet_uni_planet WHERE a AND 0 + b > 1 AND 0)",
         "SELECT 1 FROM planet AS newer WHERE a AND 0 + b > 1 AND false)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverSql(c.sqlite), c.server) << c.sqlite;

    // A built statement keeps its values in their order for the numbered parameters.
    QueryRequest c = controls();
    c.filterKind = FilterKind::Players;
    c.filterValue = "Вася";
    c.sortKey = SortKey::Players;
    c.latestOnly = true;
    const Query q = statement(build(c).state);
    const std::string server = serverSql(q.sql);
    EXPECT_EQ(server.find('?'), std::string::npos) << server;
    EXPECT_NE(server.find("$" + std::to_string(q.bindings.size())), std::string::npos) << server;
    EXPECT_EQ(server.find("$" + std::to_string(q.bindings.size() + 1)), std::string::npos) << server;
    EXPECT_TRUE(server.ends_with("ORDER BY nic COLLATE talvir_ru NULLS FIRST")) << server;
}

} // namespace
} // namespace talvir::browse
