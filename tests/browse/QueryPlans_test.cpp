// SPDX-License-Identifier: GPL-3.0-or-later
// How SQLite runs the report query of every choice (selection, time window, filter, sort key and direction) on
// an archive with this version's indexes, against an archive of an earlier version with the same reports: no
// statement reads the whole table of reports, and none sorts in a temporary tree where the earlier indexes did
// without one.
#include "browse/QueryBuilder.h"
#include "browse/QueryRequests.h"
#include "intake/ReportRecord.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace talvir::browse {
namespace {

using intake::Field;

// Reports of three universes over 20 days around the query clock, on planets all over the map, of 60 players,
// one in ten marked: saved as the program saves them, so the planner has its statistics.
std::vector<intake::ReportRecord> reports()
{
    std::mt19937 random(20);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<intake::ReportRecord> out;
    for (int i = 0; i < 3000; ++i) {
        intake::ReportRecord r;
        for (auto& field : r.fields)
            field = std::to_string(uniform(0, 1000));
        r[Field::Uni] = std::to_string(1 + i % 3);
        r[Field::GalaxyID] = std::to_string(uniform(1, 9));
        r[Field::SolarsystemID] = std::to_string(uniform(1, 499));
        r[Field::PlanetID] = std::to_string(uniform(1, 15));
        const DateTime when = test::kQueryNow.addSeconds(-uniform(0, 20 * 86400));
        r[Field::date] = when.sqlText();
        r[Field::nic] = "Игрок" + std::to_string(uniform(1, 60));
        r[Field::aliance] = uniform(0, 3) ? "--" : "Союз";
        r[Field::metka] = uniform(0, 9) ? "--" : "ферма";
        r[Field::PlanetName] = uniform(0, 1) ? "Колония" : "Родина";
        r[Field::Moon] = "0";
        out.push_back(std::move(r));
    }
    return out;
}

struct Archives
{
    test::TempDatabase current; // as a new archive of this version
    test::TempDatabase earlier; // the same reports with the indexes of an earlier version

    Archives()
    {
        const auto stored = reports();
        for (const test::TempDatabase* db : {&current, &earlier})
            storage::ReportStore(db->path()).saveBatch(stored);
        storage::Connection db = storage::Connection::openExisting(earlier.path());
        db.exec("CREATE INDEX planet_uni_planet ON planet"
                " (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, ID)");
        db.exec("CREATE INDEX planet_uni_coordinates ON planet (Uni, GalaxyID, SolarsystemID, PlanetID)");
        db.exec("PRAGMA analysis_limit=400; ANALYZE planet;");
    }
};

std::vector<std::string> plan(const std::filesystem::path& file, const Query& q)
{
    storage::Connection db = storage::Connection::openExisting(file, true);
    storage::Statement explain = db.prepare("EXPLAIN QUERY PLAN " + q.sql);
    explain.bindAll(q.bindings);
    std::vector<std::string> lines;
    while (explain.step())
        lines.push_back(explain.text(3));
    return lines;
}

bool scansTheTable(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line == "SCAN planet" || (line.rfind("SCAN planet ", 0) == 0 && line.find(" USING ") == std::string::npos))
            return true;
    return false;
}

std::multiset<std::string> temporaryTrees(const std::vector<std::string>& lines)
{
    std::multiset<std::string> trees;
    for (const std::string& line : lines)
        if (line.rfind("USE TEMP B-TREE", 0) == 0)
            trees.insert(line);
    return trees;
}

std::string described(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Every request of the lists with the amounts and values a user types: the selections from the own planet
// 5:250:8, the windows of 5 hours, 30 minutes, 3 days and since 10.06.2026, a player, a mark, an alliance.
std::vector<QueryRequest> everyRequest()
{
    std::vector<QueryRequest> requests;
    for (const auto& selection : kSelectionChoices)
        for (const auto& window : kTimeWindowChoices)
            for (const auto& filter : kFilterChoices)
                for (const auto& key : kSortKeyChoices)
                    for (const auto& direction : kSortDirectionChoices) {
                        QueryRequest c = test::plainRequest(direction.value, "[5:250:8] Родина");
                        c.selectionMode = selection.value;
                        c.selectionAmount = selection.value == Selection::Systems ? "3" : "20001";
                        c.timeMode = window.value;
                        c.timeAmount = window.value == TimeWindow::Calendar  ? "10.06.2026"
                                       : window.value == TimeWindow::Minutes ? "30"
                                       : window.value == TimeWindow::Days    ? "3"
                                                                             : "5";
                        c.filterKind = filter.value;
                        c.filterValue = filter.value == FilterKind::Players ? "Игрок7"
                                        : filter.value == FilterKind::Marks ? "ферма"
                                                                            : "Союз";
                        c.sortKey = key.value;
                        requests.push_back(c);
                    }
    return requests;
}

TEST(QueryPlans, EveryChoiceKeepsItsIndexesWithTheSmallerIndexSet)
{
    const Archives archives;
    const QueryContext context = test::plainContext({{"5", "250", "8", "Родина"}});
    const auto requests = everyRequest();
    ASSERT_EQ(requests.size(), 4u * 5 * 4 * 15 * 2);
    std::set<std::string> indexesUsed;
    for (const QueryRequest& c : requests) {
        const Query q = statement(buildQuery(c, context, QueryState{}).state);
        const auto now = plan(archives.current.path(), q);
        const auto before = plan(archives.earlier.path(), q);
        SCOPED_TRACE(q.sql + "\nthis version:" + described(now) + "\nearlier indexes:" + described(before));
        EXPECT_FALSE(scansTheTable(now));
        const auto trees = temporaryTrees(now);
        const auto earlierTrees = temporaryTrees(before);
        for (const std::string& tree : trees)
            EXPECT_GE(earlierTrees.count(tree), trees.count(tree)) << tree;
        for (const std::string& line : now)
            if (const auto at = line.find("INDEX "); at != std::string::npos)
                indexesUsed.insert(line.substr(at + 6, line.find(' ', at + 6) - at - 6));
    }
    // The coordinate selections and the coordinate order find their rows through the report key.
    EXPECT_EQ(indexesUsed.count("planet_report_key"), 1u);
}

} // namespace
} // namespace talvir::browse
