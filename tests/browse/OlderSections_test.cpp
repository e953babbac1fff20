// SPDX-License-Identifier: GPL-3.0-or-later
// Sections a report lacks, known from the newest older report of the same planet that has them: an archive
// with reports of several depths per planet, names that differ only in case, another universe and a neighbour
// at the same coordinates' system, and the plan that answers a page.
#include "browse/ArchiveFixture.h"
#include "browse/OlderSections.h"
#include "browse/PlanetReports.h"
#include "storage/OlderReports.h"
#include "storage/PlanetIndex.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <map>

namespace talvir::browse {
namespace {

using test::StoredReport;

StoredReport report(const char* date, const char* sections, double fleet, const char* name = "Колония",
                    std::int64_t uni = 3, std::int64_t position = 5)
{
    StoredReport r;
    r.galaxy = 1, r.system = 100, r.position = position;
    r.planetName = name;
    r.date = date;
    r.sections = sections;
    r.assaultPower = fleet;
    r.defencePower = fleet / 10;
    r.uni = uni;
    return r;
}

// IDs 1..11 in this order.
const std::vector<StoredReport> kArchive = {
    report("2026-12-20 10:00:00", "fdbt", 100),                  // 1  deep, the oldest
    report("2026-12-22 10:00:00", "fd", 200),                    // 2  fleet and defence
    report("2026-12-23 10:00:00", "b", 0),                       // 3  buildings only
    report("2026-12-24 18:03:00", "", 0),                        // 4  resources only, newest but one
    report("2026-12-25 10:00:00", "fdbt", 500),                  // 5  newer than 4: never a source for 4
    report("2026-12-23 12:00:00", "fdbt", 999, "колония"),       // 6  another planet by case
    report("2026-12-26 09:00:00", "", 0, "колония"),             // 7
    report("2026-12-23 12:00:00", "fdbt", 777, "Колония", 4),    // 8  another universe
    report("2026-12-23 12:00:00", "fdbt", 555, "Колония", 3, 6), // 9  the next position
    report("2026-12-21 00:00:00", "", 0, "Пустошь"),             // 10 a planet never seen deep
    report("2026-12-22 00:00:00", "d", 0, "Пустошь"),            // 11
};

std::map<std::string, RowCopy> rowsById(const test::TempDatabase& db)
{
    std::map<std::string, RowCopy> out;
    for (std::int64_t uni : {3, 4})
        for (std::int64_t position : {5, 6})
            for (const RowCopy& row : planetReports(db.path(), uni, {1, 100, position}, std::nullopt))
                out[row[RowField::ID]] = row;
    return out;
}

std::string sourceId(const FilledSections& f, Section s)
{
    return f.source(s) ? f.source(s)->at(RowField::ID) : std::string("-");
}

TEST(OlderSections, EachMissingSectionComesFromTheNewestOlderReportOfTheSamePlanetThatHasIt)
{
    test::TempDatabase db;
    test::storeReports(db.path(), kArchive);
    auto rows = rowsById(db);
    ASSERT_EQ(rows.size(), kArchive.size());

    struct Case
    {
        const char* name;
        const char* id;
        const char* fleet;
        const char* defence;
        const char* buildings;
        const char* research;
    };
    const Case cases[] = {
        {"resources only: each section from its own depth", "4", "2", "2", "3", "1"},
        {"buildings only: its own buildings stay", "3", "2", "2", "-", "1"},
        {"the oldest, deep: nothing older", "1", "-", "-", "-", "-"},
        {"fleet and defence: the rest from the oldest", "2", "-", "-", "1", "1"},
        {"a name differing in case is its own planet", "7", "6", "6", "6", "6"},
        {"another universe has its own reports only", "8", "-", "-", "-", "-"},
        {"a section known from no report", "11", "-", "-", "-", "-"},
    };
    std::vector<RowFields> fields;
    for (const Case& c : cases)
        fields.emplace_back(rows.at(c.id));
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    const auto filled = olderSections(connection, fields);
    ASSERT_EQ(filled.size(), std::size(cases));
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sourceId(filled[i], Section::Fleet), c.fleet);
        EXPECT_EQ(sourceId(filled[i], Section::Defence), c.defence);
        EXPECT_EQ(sourceId(filled[i], Section::Buildings), c.buildings);
        EXPECT_EQ(sourceId(filled[i], Section::Research), c.research);
    }

    // The source as the list reads a row: the date day first, the values of that report; one copy serves the
    // fleet and the defence it brings; the row's own record is untouched.
    const FilledSections& newest = filled[0];
    ASSERT_TRUE(newest.fleet());
    EXPECT_EQ(newest.fleet(), newest.defence());
    EXPECT_EQ(newest.fleet()->at(RowField::date), "22.12.2026 10:00:00");
    EXPECT_EQ(newest.fleet()->at(RowField::AssaultPower), "200");
    EXPECT_EQ(newest.defence()->at(RowField::DefencePower), "20");
    EXPECT_EQ(rows.at("4")[RowField::AssaultPower], "0");
    EXPECT_EQ(rowsById(db).at("4"), rows.at("4"));
}

TEST(OlderSections, RowsThatNoLongerMatchTheirStoredReportGetNothing)
{
    test::TempDatabase db;
    test::storeReports(db.path(), kArchive);
    auto rows = rowsById(db);
    RowCopy renamed = rows.at("4"); // a marked entry copied from another archive with other names
    renamed[RowField::PlanetName] = "Колония 2";
    RowCopy moved = rows.at("4");
    moved[RowField::PlanetID] = "6";
    RowCopy noId = rows.at("4");
    noId[RowField::ID] = "";
    RowCopy unknownId = rows.at("4");
    unknownId[RowField::ID] = "4000";
    // A newer scan of the planet whose ID in the archive it came from is that of report 4 here: report 4's older
    // reports are not the scan's.
    RowCopy redated = rows.at("4");
    redated[RowField::date] = "26.12.2026 12:00:00";
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    const auto filled = olderSections(connection, {RowFields(renamed), RowFields(moved), RowFields(noId),
                                                   RowFields(unknownId), RowFields(redated), RowFields(rows.at("4"))});
    for (std::size_t i = 0; i < 5; ++i)
        for (int s = 0; s < 4; ++s)
            EXPECT_FALSE(filled[i].source(static_cast<Section>(s))) << i << " " << s;
    EXPECT_TRUE(filled[5].fleet()); // the same report as it stands does get its fleet
}

TEST(OlderSections, ManyRowsInSeveralStatementsAndAPageOfLoadedRows)
{
    test::TempDatabase db;
    std::vector<StoredReport> archive;
    // 200 planets, each a deep report and a shallow one later: 200 rows × 4 missing sections are 800 wishes.
    for (int p = 0; p < 200; ++p) {
        StoredReport deep = report("2026-12-20 10:00:00", "fdbt", 100 + p, "Планета", 3, 1 + p);
        StoredReport shallow = report("2026-12-24 10:00:00", "", 0, "Планета", 3, 1 + p);
        archive.push_back(deep);
        archive.push_back(shallow);
    }
    test::storeReports(db.path(), archive);
    std::vector<RowCopy> shallow;
    for (int p = 0; p < 200; ++p)
        shallow.push_back(planetReports(db.path(), 3, {1, 100, 1 + p}, std::string("Планета")).at(1));
    std::vector<RowFields> fields(shallow.begin(), shallow.end());
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    const auto filled = olderSections(connection, fields);
    for (int p = 0; p < 200; ++p) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(filled[static_cast<std::size_t>(p)].research());
        EXPECT_EQ(filled[static_cast<std::size_t>(p)].fleet()->at(RowField::AssaultPower), std::to_string(100 + p));
    }

    ResultSet page;
    for (const RowCopy& row : {shallow[3], shallow[7]}) {
        page.beginRow();
        for (const std::string& text : row)
            page.appendField(text);
        page.endRow();
    }
    const auto pageFilled = olderSections(connection, page);
    ASSERT_EQ(pageFilled.size(), 2u);
    EXPECT_EQ(pageFilled[1].buildings()->at(RowField::AssaultPower), "107");
}

TEST(OlderSections, ThePlanetsReportsAreFoundThroughAnIndexOverTheReportKey)
{
    for (const bool reportKey : {true, false}) {
        SCOPED_TRACE(reportKey ? "the report key index" : "an older archive's planet index");
        test::TempDatabase db;
        test::storeReports(db.path(), kArchive); // made without the report key index
        storage::Connection c = storage::Connection::openExisting(db.path());
        if (reportKey) {
            c.exec(storage::kReportKeyIndexSql);
            c.exec(std::string("DROP INDEX IF EXISTS ") + storage::kPlanetIndexName);
        } else {
            c.exec(storage::kPlanetIndexSql);
        }
        c.exec("ANALYZE");
        storage::Statement plan = c.prepare("EXPLAIN QUERY PLAN " + storage::olderReportsSql(2));
        std::string steps;
        while (plan.step())
            steps += plan.text(3) + "\n";
        const std::string index = reportKey ? storage::kReportKeyIndex : storage::kPlanetIndexName;
        EXPECT_NE(steps.find("SEARCH q USING INDEX " + index), std::string::npos) << steps;
        EXPECT_EQ(steps.find("SCAN q"), std::string::npos) << steps;
        EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
    }
}

} // namespace
} // namespace talvir::browse
