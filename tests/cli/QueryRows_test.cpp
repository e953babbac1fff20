// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli query over a generated archive against the same result read row by row as the list reads its
// pages (readPage with the full loot cells): the CSV byte for byte, the tab-separated lines cell for cell once
// their escapes are undone, across sorts, "Только последние", "К прилёту" and a time window.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultColumns.h"
#include "browse/ResultIndex.h"
#include "browse/TableText.h"
#include "storage/Connection.h"
#include "storage/UniverseStore.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir {
namespace {

const storage::OwnPlanetRow kOwn{"2", "40", "7", ""};
const DateTime kNow = *DateTime::make(2026, 6, 20, 12, 0, 0);
const char* const kNowText = "2026-06-20 12:00:00";

struct Case
{
    std::vector<std::string> args; // beyond --db, --uni, --own, --now, --select all, --offset 0
    browse::SortKey key;
    browse::SortDirection direction;
    bool latest = false;
    browse::TimeWindow time = browse::TimeWindow::All;
    bool atArrival = false;
};

// The rows of the case's result as the list reads them, each as its result cells.
std::vector<std::vector<std::string>> pageCells(const std::filesystem::path& db, const Case& c)
{
    browse::QueryRequest q;
    q.selectionMode = browse::Selection::All;
    q.selectionAmount = "1";
    q.timeMode = c.time;
    q.timeAmount = "40";
    q.filterKind = browse::FilterKind::None;
    q.sortKey = c.key;
    q.sortDirection = c.direction;
    q.ownPlanetText = "[2:40:7] ";
    q.ownPlanetIndex = 0;
    q.latestOnly = c.latest;
    q.atArrival = c.atArrival;
    browse::QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    x.now = kNow;
    const browse::RunOutcome out = browse::runResult(
        db, browse::buildQuery(q, x, browse::QueryState{}).state, &kOwn, c.key, c.direction, {"2", "10", "6", "4"},
        c.atArrival ? std::optional<browse::ArrivalClock>({kNow, 0}) : std::nullopt);
    EXPECT_TRUE(out.ok);
    std::vector<std::vector<std::string>> rows;
    storage::Connection connection = storage::Connection::openExisting(db, true);
    for (std::size_t first = 0; first < out.result.size(); first += 51) {
        const browse::PageRows page = browse::readPage(connection, out.result, first, 51);
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            rows.emplace_back();
            browse::resultCells(browse::RowFields(page.rows, r, &page.fullLoot.at(r), &page.filled.at(r)), rows.back());
        }
    }
    return rows;
}

// A tab-separated line back into its cells: split at the tabs, then \t, \r, \n and \\ read back.
std::vector<std::string> unescapedCells(const std::string& line)
{
    std::vector<std::string> cells(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            cells.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            cells.back() += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        } else {
            cells.back() += line[i];
        }
    }
    return cells;
}

TEST(QueryRows, EveryRowAsTheListReadsIt)
{
    test::TempDatabase db;
    test::storeReports(db.path(), test::generatedReports(kNow, 600));
    // Mine and store levels for the loot on arrival (the generated reports have none).
    storage::Connection::open(db.path()).exec(
        "UPDATE planet SET MetalMine = ID % 31, CrystalMine = ID % 23, DeuteriumSynthesizer = ID % 19, "
        "MetalStorage = ID % 17, CrystalStorage = ID % 13, DeuteriumTank = ID % 11");
    storage::UniverseStore(db.path()).insertUniverse({"3", "2", "10", "6", "4", "0"}, {});
    using browse::SortDirection;
    using browse::SortKey;
    const std::vector<Case> cases = {
        {{"--time", "all", "--sort", "time", "--direction", "ascending"}, SortKey::Time, SortDirection::Ascending},
        {{"--time", "all", "--sort", "distance", "--direction", "descending", "--latest"},
         SortKey::Distance,
         SortDirection::Descending,
         true},
        {{"--time", "hours", "--time-amount", "40", "--sort", "profit", "--direction", "descending"},
         SortKey::Profit,
         SortDirection::Descending,
         false,
         browse::TimeWindow::Hours},
        {{"--time", "all", "--sort", "players", "--direction", "ascending", "--latest"},
         SortKey::Players,
         SortDirection::Ascending,
         true},
        {{"--time", "all", "--sort", "profit", "--direction", "descending", "--latest", "--at-arrival"},
         SortKey::Profit,
         SortDirection::Descending,
         true,
         browse::TimeWindow::All,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[3]);
        const auto expected = pageCells(db.path(), c);
        ASSERT_GT(expected.size(), 50u);
        std::vector<std::string> args = {"query", "--db",   db.path().string(), "--uni", "3",        "--own", "2:40:7",
                                         "--now", kNowText, "--select",         "all",   "--offset", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());

        const test::CliRun tsv = test::runCli(args);
        ASSERT_EQ(tsv.code, 0) << tsv.err;
        std::vector<std::vector<std::string>> printed;
        std::size_t start = tsv.out.find('\n') + 1; // after the description
        for (std::size_t end; (end = tsv.out.find('\n', start)) != std::string::npos; start = end + 1)
            printed.push_back(unescapedCells(tsv.out.substr(start, end - start)));
        EXPECT_EQ(start, tsv.out.size());
        EXPECT_EQ(printed, expected);

        args.insert(args.end(), {"--format", "csv"});
        const test::CliRun csv = test::runCli(args);
        ASSERT_EQ(csv.code, 0) << csv.err;
        std::string file(browse::kUtf8Bom);
        browse::appendCsvRow(file, browse::resultHeaders());
        for (const auto& row : expected)
            browse::appendCsvRow(file, row);
        EXPECT_EQ(csv.out, file);
    }
}

} // namespace
} // namespace talvir
