// SPDX-License-Identifier: GPL-3.0-or-later
// The result as the list pages it: its order against the whole-result loader for every sort key, the
// widths of the whole result, pages read by ID (changed and deleted reports), and the failures.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/QueryChoices.h"
#include "browse/ResultIndex.h"
#include "browse/ResultSet.h"
#include "storage/Connection.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <random>

namespace talvir::browse {
namespace {

using test::StoredReport;

const storage::OwnPlanetRow kOwn{"5", "100", "5", "Родина"};

QueryState stateFor(Selection selection, SortKey sortKey, SortDirection direction, const std::string& universe = "3")
{
    QueryRequest c;
    c.selectionMode = selection;
    c.selectionAmount = "20001";
    c.timeMode = TimeWindow::All;
    c.filterKind = FilterKind::None;
    c.sortKey = sortKey;
    c.sortDirection = direction;
    c.ownPlanetText = "[5:100:5] Родина";
    c.ownPlanetIndex = 0;
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = universe;
    return buildQuery(c, x, QueryState{}).state;
}

std::vector<std::int64_t> ids(const ResultIndex& r)
{
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < r.size(); ++i)
        out.push_back(r.id(i));
    return out;
}

// The whole-result loader over the same statement with ID breaking the ties in the order's direction.
std::vector<std::int64_t> loadedIds(const std::filesystem::path& db, const QueryState& state, SortKey key,
                                    SortDirection direction)
{
    Query q = statement(state);
    q.sql += state.orderDescending ? ", ID DESC" : ", ID";
    const LoadOutcome out = loadResult(db, q, &kOwn, key, direction);
    std::vector<std::int64_t> result;
    for (std::size_t r = 0; r < out.rows.size(); ++r)
        result.push_back(std::stoll(std::string(out.rows.field(r, 0))));
    return result;
}

std::vector<StoredReport> randomReports(int count, unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* names[] = {"Анна", "борис", "Вера", "ёж", "Ёлка", "O'Neil", "Яков", "игрок"};
    std::vector<StoredReport> reports;
    for (int i = 0; i < count; ++i) {
        // Few values per column, so every order has many ties to break.
        reports.push_back(
            {.galaxy = pick(4, 6),
             .system = pick(98, 102),
             .position = pick(4, 6),
             .date = "2026-06-1" + std::to_string(pick(0, 2)) + " 1" + std::to_string(pick(0, 1)) + ":00:00",
             .nic = names[pick(0, 7)],
             .metka = pick(0, 3) ? "--" : "ферма",
             .planetName = names[pick(0, 7)],
             .metal = pick(0, 3),
             .crystal = pick(0, 2),
             .deuterium = pick(0, 2),
             .assaultPower = pick(0, 2) * 1.5,
             .defencePower = pick(0, 1) * 1.0,
             .uni = pick(0, 9) ? 3 : 4});
    }
    return reports;
}

TEST(ResultIndex, OrdersAsTheWholeResultLoaderForEveryKey)
{
    // Small IDs run in one pass; IDs a thousand apart make a span that is read in several ID ranges at once.
    // A date out of the database's form makes the time order the database's.
    for (const bool spread : {false, true}) {
        for (const bool oddDate : {false, true}) {
            SCOPED_TRACE(std::string(spread ? "spread IDs" : "dense IDs") + (oddDate ? ", odd date" : ""));
            test::TempDatabase db;
            std::vector<StoredReport> reports = randomReports(400, spread ? 7u : 11u);
            if (oddDate)
                reports[17].date = "15.06.2026";
            test::storeReports(db.path(), reports);
            if (spread) {
                storage::Connection c = storage::Connection::open(db.path());
                c.exec("UPDATE planet SET ID = ID * 1000");
            }
            for (const auto& key : kSortKeyChoices) {
                // The loader orders loot per hour by the database's loot only; RaidFigures_test checks that order.
                if (!key.listed || key.value == SortKey::Profit)
                    continue;
                for (const auto& direction : kSortDirectionChoices) {
                    const SortKey k = key.value;
                    const SortDirection d = direction.value;
                    SCOPED_TRACE(std::string(key.caption) + " " + std::string(direction.caption));
                    for (const Selection selection : {Selection::All, Selection::Distance}) {
                        const QueryState state = stateFor(selection, k, d);
                        const RunOutcome out = runResult(db.path(), state, &kOwn, k, d);
                        ASSERT_TRUE(out.ok);
                        EXPECT_EQ(ids(out.result), loadedIds(db.path(), state, k, d));
                    }
                }
            }
        }
    }
}

TEST(ResultIndex, EqualDistancesFollowTheDatabaseOrderThenId)
{
    test::TempDatabase db;
    // From 5:100:5 every report is 20000 away; from 1:11:11 reports 1 and 3 are 80000, 2 is 120000.
    test::storeReports(db.path(),
                       {{.galaxy = 5 - 1, .system = 1}, {.galaxy = 6, .system = 1}, {.galaxy = 4, .system = 1}});
    const auto up = runResult(db.path(), stateFor(Selection::All, SortKey::Distance, SortDirection::Ascending), &kOwn,
                              SortKey::Distance, SortDirection::Ascending);
    EXPECT_EQ(ids(up.result), (std::vector<std::int64_t>{1, 3, 2}));
    const auto down = runResult(db.path(), stateFor(Selection::All, SortKey::Distance, SortDirection::Descending),
                                &kOwn, SortKey::Distance, SortDirection::Descending);
    EXPECT_EQ(ids(down.result), (std::vector<std::int64_t>{2, 3, 1}));
}

TEST(ResultIndex, WidthsOfTheWholeResult)
{
    test::TempDatabase db;
    std::vector<StoredReport> reports(120, StoredReport{.nic = "Ян", .planetName = "Дом"});
    reports[110].nic = "ОченьДлинныйНик"; // 15 characters, 30 bytes, on the third page
    reports[3].planetName = "Родина-мать";
    reports[5].uni = 4;
    reports[5].nic = "НикДругойВселенной";
    test::storeReports(db.path(), reports);
    {
        // A nickname stored as a number counts the characters of its text.
        storage::Connection c = storage::Connection::open(db.path());
        c.exec("UPDATE planet SET nic = 123456789 WHERE ID = 7");
    }
    const RunOutcome out = runResult(db.path(), stateFor(Selection::All, SortKey::Time, SortDirection::Ascending),
                                     &kOwn, SortKey::Time, SortDirection::Ascending);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.result.size(), 119u);
    EXPECT_EQ(out.result.maxTextLength(6), 15u);
    EXPECT_EQ(out.result.maxTextLength(9), 11u);
    EXPECT_EQ(out.result.maxTextLength(8), 2u);  // "--"
    EXPECT_EQ(out.result.maxTextLength(10), 0u); // not a width column
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(out.result.distinctTexts(6)), (std::vector<std::string>{"123456789", "ОченьДлинныйНик", "Ян"}));
    EXPECT_EQ(sorted(out.result.distinctTexts(9)), (std::vector<std::string>{"Дом", "Родина-мать"}));
    EXPECT_TRUE(out.result.distinctTexts(5).empty());

    // A page of the first rows carries the widths of the whole result for the marked list.
    const PageRows page = readPage(db.path(), out.result, 0, 51);
    EXPECT_EQ(page.rows.maxTextLength(6), 15u);
    EXPECT_LT(out.result.memoryBytes(), 119u * 8u + 1024u);
}

TEST(ResultIndex, PagesReadTheirRowsByIdInTheResultsOrder)
{
    test::TempDatabase db;
    std::vector<StoredReport> reports;
    for (int i = 0; i < 120; ++i)
        reports.push_back({.galaxy = 5,
                           .system = 100,
                           .position = 5 + i % 7,
                           .planetName = "П" + std::to_string(i + 1),
                           .metal = 1000 - i});
    test::storeReports(db.path(), reports);
    const QueryState state = stateFor(Selection::All, SortKey::Metal, SortDirection::Ascending);
    const RunOutcome out = runResult(db.path(), state, &kOwn, SortKey::Metal, SortDirection::Ascending);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.result.size(), 120u);

    // Metal ascending: the last report first. Rows 52..102 are reports 69 down to 19.
    PageRows page = readPage(db.path(), out.result, 51, 51);
    ASSERT_EQ(page.rows.size(), 51u);
    EXPECT_EQ(page.positions.front(), 51);
    EXPECT_EQ(page.positions.back(), 101);
    EXPECT_EQ(page.rows.field(0, 0), "69");
    EXPECT_EQ(page.rows.field(0, 9), "П69");
    EXPECT_EQ(page.rows.field(50, 0), "19");
    EXPECT_EQ(page.rows.field(0, 78), std::to_string(1000 + (68 % 7) * 5)); // |(p - 5) * 5 + 1000|
    EXPECT_EQ(page.rows.field(0, 5), "15.06.2026 11:00:00");
    // The last page goes as far as the result; past it there is nothing.
    EXPECT_EQ(readPage(db.path(), out.result, 102, 51).rows.size(), 18u);
    EXPECT_EQ(readPage(db.path(), out.result, 120, 51).rows.size(), 0u);

    // Changed since the run: the page shows the current values. Deleted: left out, the others keep their places.
    {
        storage::Connection c = storage::Connection::open(db.path());
        c.exec("UPDATE planet SET metka = 'ферма' WHERE ID = 69");
        c.exec("DELETE FROM planet WHERE ID IN (68, 19)");
    }
    page = readPage(db.path(), out.result, 51, 51);
    ASSERT_EQ(page.rows.size(), 49u);
    EXPECT_EQ(page.rows.field(0, 8), "ферма");
    EXPECT_EQ(page.positions[0], 51);
    EXPECT_EQ(page.positions[1], 53); // row 53 (report 67) moves up to the second slot
    EXPECT_EQ(page.rows.field(1, 0), "67");
    EXPECT_EQ(page.positions.back(), 100);
    EXPECT_EQ(out.result.size(), 120u);

    // An archive that is gone cannot give a page.
    std::filesystem::remove(db.path());
    EXPECT_THROW(readPage(db.path(), out.result, 0, 51), storage::Error);
}

TEST(ResultIndex, Failures)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {{}});
    const storage::OwnPlanetRow unreadable{"1", "сто", "5", ""};
    const QueryState all = stateFor(Selection::All, SortKey::Time, SortDirection::Descending);
    QueryState noCoordinates = all;
    noCoordinates.coordinate = Clause{}; // "SELECT ... FROM planet AND Uni = ?": not a statement
    QueryState missingBinding = all;
    missingBinding.filter.bindings.clear();
    struct Case
    {
        const char* name;
        QueryState state;
        const storage::OwnPlanetRow* own;
    };
    const Case cases[] = {
        {"invalid statement", noCoordinates, &kOwn},
        {"empty result", stateFor(Selection::All, SortKey::Time, SortDirection::Descending, "9"), &kOwn},
        {"no own planet", all, nullptr},
        {"own planet that does not read", all, &unreadable},
        {"too few bindings", missingBinding, &kOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutcome out = runResult(db.path(), c.state, c.own, SortKey::Time, SortDirection::Descending);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.result.size(), 0u);
    }

    test::TempDatabase missing(test::TempDatabase::Missing);
    EXPECT_FALSE(runResult(missing.path(), all, &kOwn, SortKey::Time, SortDirection::Descending).ok);
    EXPECT_FALSE(std::filesystem::exists(missing.path()));

    // A report whose coordinate is beyond 16 bits (written by another tool) is still part of the result, in
    // every kind of order; only a coordinate that is no number at all fails the run.
    test::storeReports(db.path(), {{.system = 40000}});
    for (const SortKey key : {SortKey::Time, SortKey::Metal, SortKey::Distance}) {
        SCOPED_TRACE(std::string(caption(key)));
        QueryState anywhere = stateFor(Selection::All, key, SortDirection::Descending);
        anywhere.coordinate = Clause{" WHERE 1", {}};
        const RunOutcome out = runResult(db.path(), anywhere, &kOwn, key, SortDirection::Descending);
        EXPECT_TRUE(out.ok);
        EXPECT_GT(out.result.size(), 0u);
    }
}

} // namespace
} // namespace talvir::browse
