// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a query into the result set: the texts of the fields, the distance column and its sort, failures.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultSet.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

using test::StoredReport;

const storage::OwnPlanetRow kOwn{"1", "100", "5", "Родина"};

// "SELECT * FROM planet" over every report of universe 3, in the order of `orderSql`.
Query everything(const std::string& orderSql = " ORDER BY ID")
{
    return Query{"SELECT * FROM planet WHERE Uni = ?" + orderSql, {std::int64_t{3}}};
}

std::vector<std::string> column(const ResultSet& rows, int j)
{
    std::vector<std::string> values;
    for (std::size_t r = 0; r < rows.size(); ++r)
        values.emplace_back(rows.field(r, j));
    return values;
}

TEST(ResultSet, LoadsEveryFieldAsText)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {
                                      {.galaxy = 1,
                                       .system = 90,
                                       .position = 5,
                                       .date = "2026-02-03 04:05:06",
                                       .nic = "Анна",
                                       .planetName = "Колония",
                                       .metal = 368769779,
                                       .assaultPower = 10000000000.0,
                                       .defencePower = 2.5,
                                       .moon = 1},
                                      {.galaxy = 1, .system = 100, .position = 5, .planetName = "Родина-мать"},
                                  });
    const LoadOutcome out = loadResult(db.path(), everything(), &kOwn, SortKey::Time, SortDirection::Descending);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.rows.size(), 2u);
    const ResultSet& rows = out.rows;
    EXPECT_EQ(rows.field(0, 0), "1");
    EXPECT_EQ(rows.field(0, 1), "1");
    EXPECT_EQ(rows.field(0, 2), "90");
    EXPECT_EQ(rows.field(0, 4), "True");
    EXPECT_EQ(rows.field(1, 4), "False");
    EXPECT_EQ(rows.field(0, 5), "03.02.2026 04:05:06");
    EXPECT_EQ(rows.field(0, 6), "Анна");
    EXPECT_EQ(rows.field(0, 7), "--");
    EXPECT_EQ(rows.field(0, 9), "Колония");
    EXPECT_EQ(rows.field(0, 10), "368769779");
    EXPECT_EQ(rows.field(0, 56), "10000000000"); // a whole REAL has no ".0"
    EXPECT_EQ(rows.field(0, 57), "2.5");
    EXPECT_EQ(rows.field(0, 77), "0");
    EXPECT_EQ(rows.field(0, 78), "3650"); // |90 - 100| * 95 + 2700
    EXPECT_EQ(rows.field(1, 78), "5");
    EXPECT_THROW(rows.field(2, 0), std::out_of_range);
    EXPECT_THROW(rows.field(0, 79), std::out_of_range);

    // Longest texts in characters: "Родина-мать" is 11 characters and 21 bytes.
    EXPECT_EQ(rows.maxTextLength(9), 11u);
    EXPECT_EQ(rows.maxTextLength(5), 19u);
    EXPECT_EQ(rows.maxTextLength(10), 9u);
    EXPECT_EQ(rows.maxTextLength(78), 4u);
    EXPECT_EQ(rows.maxTextLength(4), 5u); // "False"
    EXPECT_EQ(ResultSet().maxTextLength(9), 0u);
}

TEST(ResultSet, Failures)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {{}});
    const storage::OwnPlanetRow unreadable{"1", "сто", "5", ""};
    struct Case
    {
        const char* name;
        Query query;
        const storage::OwnPlanetRow* own;
    };
    const Case cases[] = {
        {"invalid statement", Query{"SELECT * FROM planet AND Uni = ?", {std::int64_t{3}}}, &kOwn},
        {"empty result", Query{"SELECT * FROM planet WHERE Uni = ?", {std::int64_t{9}}}, &kOwn},
        {"no own planet", everything(), nullptr},
        {"own planet that does not read", everything(), &unreadable},
        {"too few bindings", Query{"SELECT * FROM planet WHERE Uni = ? AND nic = ?", {std::int64_t{3}}}, &kOwn},
        {"not the report table", Query{"SELECT ID FROM planet", {}}, &kOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadOutcome out = loadResult(db.path(), c.query, c.own, SortKey::Time, SortDirection::Descending);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.rows.size(), 0u);
    }

    // A missing archive is a failure too, and the query does not create the file.
    test::TempDatabase missing(test::TempDatabase::Missing);
    EXPECT_FALSE(loadResult(missing.path(), everything(), &kOwn, SortKey::Time, SortDirection::Descending).ok);
    EXPECT_FALSE(std::filesystem::exists(missing.path()));
}

TEST(ResultSet, DistanceSortBothDirections)
{
    test::TempDatabase db;
    // From 5:100:5: reports 1 and 2 tie at 20000; the database gives them in the order of their distance from
    // 1:11:11 (2 before 1 ascending, 1 before 2 descending), and the sort keeps that order.
    test::storeReports(db.path(), {
                                      {.galaxy = 6, .system = 1, .position = 1},   // 1: 20000 (from 1:11:11 100000)
                                      {.galaxy = 4, .system = 1, .position = 1},   // 2: 20000 (60000)
                                      {.galaxy = 5, .system = 100, .position = 6}, // 3: 1005 (80000)
                                      {.galaxy = 1, .system = 50, .position = 1},  // 4: 80000 (6405)
                                      {.galaxy = 5, .system = 100, .position = 3}, // 5: 1010 (80000)
                                  });
    const storage::OwnPlanetRow own{"5", "100", "5", ""};
    QueryState state;
    state.filter = Clause{" WHERE Uni = ?", {std::int64_t{3}}};
    QueryRequest c;
    c.sortKey = SortKey::Distance;

    c.sortDirection = SortDirection::Ascending;
    state.order = buildQuery(c, QueryContext{}, state).state.order;
    LoadOutcome up = loadResult(db.path(), statement(state), &own, c.sortKey, c.sortDirection);
    ASSERT_TRUE(up.ok);
    EXPECT_EQ(column(up.rows, 0), (std::vector<std::string>{"3", "5", "2", "1", "4"}));
    EXPECT_EQ(column(up.rows, 78), (std::vector<std::string>{"1005", "1010", "20000", "20000", "80000"}));

    c.sortDirection = SortDirection::Descending;
    state.order = buildQuery(c, QueryContext{}, state).state.order;
    LoadOutcome down = loadResult(db.path(), statement(state), &own, c.sortKey, c.sortDirection);
    ASSERT_TRUE(down.ok);
    EXPECT_EQ(column(down.rows, 0).front(), "4");
    EXPECT_EQ(column(down.rows, 0)[1], "1");
    EXPECT_EQ(column(down.rows, 0)[2], "2");
    EXPECT_EQ(column(down.rows, 78), (std::vector<std::string>{"80000", "20000", "20000", "1010", "1005"}));

    // Another sort key leaves the database's order alone, distance column filled all the same.
    LoadOutcome byId = loadResult(db.path(), everything(), &own, SortKey::Time, SortDirection::Ascending);
    EXPECT_EQ(column(byId.rows, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(byId.rows, 78), (std::vector<std::string>{"20000", "20000", "1005", "80000", "1010"}));
}

TEST(ResultSet, DistanceSortIsStable)
{
    // 300 reports at one distance from the own planet: the sort must hand them on in the database's order,
    // which here is the order of a column the distance does not see.
    test::TempDatabase db;
    std::vector<StoredReport> reports;
    for (int i = 0; i < 300; ++i)
        reports.push_back({.galaxy = i % 2 ? 4 : 6, .system = 1 + (i * 37) % 499, .metal = (i * 7919) % 1000});
    test::storeReports(db.path(), reports);
    const storage::OwnPlanetRow own{"5", "1", "1", ""};
    const Query byMetal = everything(" ORDER BY Metal, ID");
    for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        SCOPED_TRACE(std::string(caption(direction)));
        const LoadOutcome sorted = loadResult(db.path(), byMetal, &own, SortKey::Distance, direction);
        const LoadOutcome plain = loadResult(db.path(), byMetal, &own, SortKey::Metal, direction);
        ASSERT_TRUE(sorted.ok);
        EXPECT_EQ(column(sorted.rows, 0), column(plain.rows, 0));
    }
}

TEST(ResultSet, LargeResultsAndCompactRows)
{
    test::TempDatabase db;
    std::vector<StoredReport> reports(40000, StoredReport{.nic = "Игрок",
                                                          .planetName = "Колония",
                                                          .metal = 123456,
                                                          .crystal = 65432,
                                                          .deuterium = 12345,
                                                          .assaultPower = 4500000,
                                                          .defencePower = 120000});
    test::storeReports(db.path(), reports);
    const LoadOutcome out = loadResult(db.path(), everything(), &kOwn, SortKey::Distance, SortDirection::Descending);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.rows.size(), 40000u);
    EXPECT_EQ(out.rows.field(39999, 0), "40000"); // equal distances: database order kept to the last row
    EXPECT_EQ(out.rows.field(32768, 0), "32769");
    // Well under a kilobyte per typical report, bookkeeping included.
    EXPECT_LT(out.rows.memoryBytes() / out.rows.size(), 1024u);
    EXPECT_GT(out.rows.memoryBytes(), 40000u * 79u);
}

TEST(ResultSet, BuildsRowsOfAnySize)
{
    ResultSet rows;
    const std::string huge(100000, 'x'); // one field larger than any small offset could reach
    rows.beginRow();
    rows.appendField("1");
    rows.appendField(huge);
    rows.endRow(); // the missing fields are empty
    rows.beginRow();
    rows.appendField("2");
    rows.endRow();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.field(0, 1).size(), huge.size());
    EXPECT_EQ(rows.field(0, 78), "");
    EXPECT_EQ(rows.field(1, 0), "2");
    EXPECT_EQ(rows.maxTextLength(1), huge.size());
    rows.reorder({1, 0});
    EXPECT_EQ(rows.field(0, 0), "2");
    EXPECT_EQ(rows.field(1, 1).size(), huge.size());
    EXPECT_THROW(rows.reorder({0}), std::invalid_argument);
}

} // namespace
} // namespace talvir::browse
