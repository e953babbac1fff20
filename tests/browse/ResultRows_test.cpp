// SPDX-License-Identifier: GPL-3.0-or-later
// The streamed rows of a result against the same rows read in full, page by page (readPage with its full
// loot cells, the list's own reading): every cell of every row, and the CSV file written from them, across
// every sort key and direction, "Только последние", "К прилёту", a time window, values of every storage
// type, and a report deleted after the run; sections a report lacks come from its planet's older reports.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultColumns.h"
#include "browse/ResultExport.h"
#include "browse/ResultIndex.h"
#include "browse/ResultRows.h"
#include "browse/TableText.h"
#include "storage/Connection.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace talvir::browse {
namespace {

const storage::OwnPlanetRow kOwn{"2", "40", "7", "Родина"};
const RaidSetting kRaid{"2", "10", "6", "4"};
const DateTime kNow = *DateTime::make(2026, 6, 20, 12, 0, 0);

// The table becomes a view over its rows in which each column is `column(name)` (an SQL expression).
void viewOverRows(const std::filesystem::path& file, const std::function<std::string(const std::string&)>& column)
{
    storage::Connection db = storage::Connection::open(file);
    std::string columns;
    storage::Statement info = db.prepare("SELECT name FROM pragma_table_info('planet') ORDER BY cid");
    while (info.step())
        columns += (columns.empty() ? "" : ", ") + column(info.text(0)) + " AS " + info.text(0);
    db.exec("ALTER TABLE planet RENAME TO planet_rows");
    db.exec("CREATE VIEW planet AS SELECT " + columns + " FROM planet_rows");
}

// An archive written by another tool: the same rows with every few of them holding other storage types than
// the program stores (texts of numbers, fractions below and above 0, NULL, a date of another shape).
void otherTypes(const std::filesystem::path& file)
{
    viewOverRows(file, [](const std::string& name) {
        // Each of these columns has its odd rows at other IDs.
        const std::vector<std::string> odd = {"Metal", "Deuterium", "Energy", "HasFleet", "nic"};
        if (const auto at = std::find(odd.begin(), odd.end(), name); at != odd.end())
            return "CASE (ID + " + std::to_string(3 * (at - odd.begin())) + ") % 7 WHEN 0 THEN CAST(" + name +
                   " AS TEXT) WHEN 1 THEN " + name + " % 1000 - 500.5 WHEN 2 THEN NULL WHEN 3 THEN CAST(" + name +
                   " AS REAL) ELSE " + name + " END";
        if (name == "SolarsystemID")
            return std::string("CASE ID % 5 WHEN 0 THEN CAST(SolarsystemID AS TEXT) WHEN 1 THEN "
                               "CAST(SolarsystemID AS REAL) ELSE SolarsystemID END");
        if (name == "date")
            return std::string("CASE WHEN ID % 97 = 0 THEN replace(date, '-', '/') ELSE date END");
        return name;
    });
}

// Mine and store levels spread over the rows (the generated reports have none), so the loot on arrival grows
// by production, some stores full and some not.
void withBuildings(const std::filesystem::path& file)
{
    storage::Connection db = storage::Connection::open(file);
    db.exec("UPDATE planet SET MetalMine = ID % 31, CrystalMine = ID % 23, DeuteriumSynthesizer = ID % 19, "
            "MetalStorage = ID % 17, CrystalStorage = ID % 13, DeuteriumTank = ID % 11");
}

struct Case
{
    SortKey key;
    SortDirection direction;
    bool latest = false;
    TimeWindow time = TimeWindow::All;
    bool atArrival = false;
};

ResultIndex run(const std::filesystem::path& db, const Case& c)
{
    QueryRequest q;
    q.selectionMode = Selection::All;
    q.selectionAmount = "1";
    q.timeMode = c.time;
    q.timeAmount = "30";
    q.filterKind = FilterKind::None;
    q.sortKey = c.key;
    q.sortDirection = c.direction;
    q.ownPlanetText = "[2:40:7] Родина";
    q.ownPlanetIndex = 0;
    q.latestOnly = c.latest;
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    x.now = kNow;
    q.atArrival = c.atArrival;
    const std::optional<ArrivalClock> clock =
        c.atArrival ? std::optional<ArrivalClock>(ArrivalClock{kNow, 0}) : std::nullopt;
    RunOutcome out = runResult(db, buildQuery(q, x, QueryState{}).state, &kOwn, c.key, c.direction, kRaid, clock);
    EXPECT_TRUE(out.ok);
    return std::move(out.result);
}

// The cells of every row as the list reads them: the whole row of each page, then its full loot cells and the
// sections it lacks from older reports.
std::vector<std::vector<std::string>> pageCells(const std::filesystem::path& db, const ResultIndex& result)
{
    std::vector<std::vector<std::string>> rows;
    storage::Connection connection = storage::Connection::openExisting(db, true);
    for (std::size_t first = 0; first < result.size(); first += 100) {
        const PageRows page = readPage(connection, result, first, 100);
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            rows.emplace_back();
            resultCells(RowFields(page.rows, r, &page.fullLoot.at(r), &page.filled.at(r)), rows.back());
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> streamedCells(const std::filesystem::path& db, const ResultIndex& result)
{
    std::vector<std::vector<std::string>> rows;
    storage::Connection connection = storage::Connection::openExisting(db, true);
    ResultRowReader reader(connection, result);
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < result.size(); ++r)
        if (reader.read(r, cells))
            rows.push_back(cells);
    return rows;
}

std::string csvOf(const std::vector<std::vector<std::string>>& rows)
{
    std::string text(kUtf8Bom);
    appendCsvRow(text, resultHeaders());
    for (const auto& row : rows)
        appendCsvRow(text, row);
    return text;
}

std::string writtenCsv(const std::filesystem::path& db, const ResultIndex& result)
{
    std::string text;
    storage::Connection connection = storage::Connection::openExisting(db, true);
    const CsvOutcome out = writeResultCsv(
        connection, result, 0, result.size(),
        [&](std::string_view piece) {
            text += piece;
            return true;
        },
        [](std::size_t) { return true; });
    EXPECT_EQ(out.end, CsvEnd::Written);
    return text;
}

std::vector<Case> everyOrder()
{
    std::vector<Case> cases;
    for (int k = 0; k <= static_cast<int>(SortKey::Alliances); ++k)
        for (const SortDirection d : {SortDirection::Ascending, SortDirection::Descending})
            cases.push_back({static_cast<SortKey>(k), d});
    for (const SortKey k : {SortKey::Time, SortKey::Distance, SortKey::Profit, SortKey::Players})
        cases.push_back({k, SortDirection::Descending, true});
    cases.push_back({SortKey::Distance, SortDirection::Ascending, false, TimeWindow::Hours});
    cases.push_back({SortKey::Time, SortDirection::Ascending, true, TimeWindow::Days});
    for (const SortDirection d : {SortDirection::Ascending, SortDirection::Descending})
        cases.push_back({SortKey::Profit, d, false, TimeWindow::All, true});
    cases.push_back({SortKey::Profit, SortDirection::Descending, true, TimeWindow::All, true});
    cases.push_back({SortKey::Time, SortDirection::Descending, false, TimeWindow::All, true});
    return cases;
}

void expectSameRows(const std::filesystem::path& db)
{
    for (const Case& c : everyOrder()) {
        SCOPED_TRACE("sort " + std::to_string(static_cast<int>(c.key)) + " direction " +
                     std::to_string(static_cast<int>(c.direction)) + (c.latest ? " latest" : "") + " time " +
                     std::to_string(static_cast<int>(c.time)) + (c.atArrival ? " at arrival" : ""));
        const ResultIndex result = run(db, c);
        const auto expected = pageCells(db, result);
        ASSERT_EQ(expected.size(), result.size());
        EXPECT_EQ(streamedCells(db, result), expected);
        EXPECT_EQ(writtenCsv(db, result), csvOf(expected));
    }
}

TEST(ResultRows, TheSameCellsAsThePageRowsInEveryOrder)
{
    test::TempDatabase db;
    test::storeReports(db.path(), test::generatedReports(kNow, 700));
    withBuildings(db.path());
    expectSameRows(db.path());
    // The archive has planets scanned at several depths: some rows take their fleet and defence from an older
    // report (columns 22 and 24 name it), and the loot on arrival differs from the reported one.
    const ResultIndex plain = run(db.path(), {SortKey::Time, SortDirection::Descending});
    const ResultIndex arrival =
        run(db.path(), {SortKey::Time, SortDirection::Descending, false, TimeWindow::All, true});
    const auto cells = streamedCells(db.path(), plain);
    const auto arrivalCells = streamedCells(db.path(), arrival);
    ASSERT_EQ(cells.size(), arrivalCells.size());
    const auto counted = [&](std::size_t column) {
        return std::count_if(cells.begin(), cells.end(), [&](const auto& row) { return !row.at(column).empty(); });
    };
    EXPECT_GT(counted(21), 0);
    EXPECT_GT(counted(23), 0);
    std::size_t moreOnArrival = 0;
    for (std::size_t r = 0; r < cells.size(); ++r)
        moreOnArrival += std::stoll(arrivalCells[r].at(15)) > std::stoll(cells[r].at(15));
    EXPECT_GT(moreOnArrival, 0u);
    // The pass orders by the loot per hour on arrival that the rows then show, with and without
    // "Только последние".
    for (const bool latest : {false, true}) {
        const auto rows = streamedCells(
            db.path(), run(db.path(), {SortKey::Profit, SortDirection::Descending, latest, TimeWindow::All, true}));
        std::vector<std::int64_t> perHour;
        for (const auto& row : rows)
            perHour.push_back(row.at(17) == "--" ? -1 : std::stoll(row.at(17)));
        EXPECT_TRUE(std::is_sorted(perHour.rbegin(), perHour.rend())) << (latest ? "latest" : "all");
    }
}

TEST(ResultRows, TheSameCellsFromValuesOfOtherStorageTypes)
{
    test::TempDatabase db;
    test::storeReports(db.path(), test::generatedReports(kNow, 400));
    withBuildings(db.path());
    otherTypes(db.path());
    expectSameRows(db.path());
}

TEST(ResultRows, AReportDeletedSinceTheRunIsLeftOut)
{
    test::TempDatabase db;
    test::storeReports(db.path(), test::generatedReports(kNow, 300));
    const ResultIndex result = run(db.path(), {SortKey::Distance, SortDirection::Ascending});
    {
        storage::Connection writer = storage::Connection::open(db.path());
        storage::Statement del = writer.prepare("DELETE FROM planet WHERE ID = ? OR ID = ?");
        del.bindAll({result.id(0), result.id(150)});
        del.step();
    }
    const auto expected = pageCells(db.path(), result);
    ASSERT_EQ(expected.size(), result.size() - 2);
    EXPECT_EQ(streamedCells(db.path(), result), expected);
    EXPECT_EQ(writtenCsv(db.path(), result), csvOf(expected));
}

// Reports stored as they came, so the time order is nearly the ID order: the rows are reached by walking the
// table on, over gaps of every size ("Только последние" leaves some out), past reports deleted since the run.
TEST(ResultRows, ReportsInTheOrderTheyWereStored)
{
    test::TempDatabase db;
    auto reports = test::generatedReports(kNow, 700);
    std::stable_sort(reports.begin(), reports.end(),
                     [](const test::StoredReport& a, const test::StoredReport& b) { return a.date < b.date; });
    test::storeReports(db.path(), reports);
    for (const bool latest : {false, true}) {
        SCOPED_TRACE(latest ? "latest" : "all");
        const ResultIndex result = run(db.path(), {SortKey::Time, SortDirection::Ascending, latest});
        EXPECT_EQ(streamedCells(db.path(), result), pageCells(db.path(), result));
    }
    const ResultIndex result = run(db.path(), {SortKey::Time, SortDirection::Ascending, true});
    {
        storage::Connection writer = storage::Connection::open(db.path());
        storage::Statement del = writer.prepare("DELETE FROM planet WHERE ID IN (?, ?, ?, ?)");
        del.bindAll({result.id(1), result.id(2), result.id(40) + 1, result.id(result.size() - 1)});
        del.step();
    }
    const auto expected = pageCells(db.path(), result);
    ASSERT_LE(expected.size(), result.size() - 3); // four deleted, one of them perhaps not in the result
    EXPECT_EQ(streamedCells(db.path(), result), expected);
}

TEST(ResultRows, CoordinatesThatDoNotReadFailTheRow)
{
    test::TempDatabase db;
    test::storeReports(db.path(), test::generatedReports(kNow, 5));
    const ResultIndex result = run(db.path(), {SortKey::Time, SortDirection::Ascending});
    viewOverRows(db.path(), [](const std::string& name) { return name == "GalaxyID" ? "'сто'" : name; });
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    std::vector<std::string> cells;
    EXPECT_THROW(
        {
            ResultRowReader reader(connection, result);
            reader.read(0, cells);
        },
        storage::Error);
    EXPECT_THROW(readPage(connection, result, 0, 1), storage::Error);
}

} // namespace
} // namespace talvir::browse
