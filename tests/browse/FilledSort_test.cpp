// SPDX-License-Identifier: GPL-3.0-or-later
// "По флоту", "По обороне" and "По силе" order by the values the list shows: a section the report lacks counts
// with the value of the newest older report of its planet that has it, and "?" as 0. Checked on an archive of
// planets with reports of several depths, through both directions, a player filter, a time window and "Только
// последние", against the values each page row is shown with.
#include "browse/ArchiveFixture.h"
#include "browse/ListCells.h"
#include "browse/QueryRequests.h"
#include "common/Numbers.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <random>

namespace talvir::browse {
namespace {

const storage::OwnPlanetRow kOwn{"1", "100", "5", "Родина"};
const DateTime kNow = test::kQueryNow;

QueryState stateFor(SortKey key, SortDirection direction, FilterKind filter, TimeWindow time, bool latest)
{
    QueryRequest c = test::plainRequest(direction, "[1:100:5] Родина");
    c.timeMode = time;
    c.timeAmount = "30";
    c.filterKind = filter;
    c.filterValue = filter == FilterKind::Players ? "Анна" : "";
    c.sortKey = key;
    c.latestOnly = latest;
    return buildQuery(c, test::plainContext({kOwn}), QueryState{}).state;
}

// The value the list shows for field 56 or 57 of page row r: its own, the older report's, or 0 for "?".
double shown(const PageRows& page, std::size_t r, int field)
{
    const RowFields row(page.rows, r);
    const int flag = field == 56 ? 74 : 75;
    std::string_view text = row.field(field);
    if (!sectionHeld(row.field(flag))) {
        const RowCopy* older = field == 56 ? page.filled[r].fleet() : page.filled[r].defence();
        text = older ? std::string_view((*older)[static_cast<std::size_t>(field)]) : std::string_view("0");
    }
    return parseDecimal(text).value_or(0);
}

TEST(FilledSort, FleetDefenceAndPowerOrderByTheValuesTheListShows)
{
    std::mt19937 random(5);
    std::vector<test::StoredReport> reports;
    const char* const depths[] = {"", "f", "d", "fd", "fdb"};
    for (int i = 0; i < 240; ++i) {
        test::StoredReport r;
        r.system = 100 + static_cast<int>(random() % 4);
        r.position = 1 + static_cast<int>(random() % 5);
        r.planetName = random() % 4 == 0 ? "колония" : "Колония"; // the same coordinates, another planet by case
        r.nic = random() % 2 ? "Анна" : "Борис";
        r.date = kNow.addSeconds(-static_cast<std::int64_t>(random() % 72) * 3600).sqlText();
        r.sections = depths[random() % 5];
        r.assaultPower = r.sections.find('f') != std::string::npos ? static_cast<double>(random() % 50) * 1000 : 0;
        r.defencePower = r.sections.find('d') != std::string::npos ? static_cast<double>(random() % 50) * 1000 : 0;
        reports.push_back(r);
    }
    test::TempDatabase db;
    test::storeReports(db.path(), reports);

    std::size_t filledRows = 0;
    for (const SortKey key : {SortKey::Fleet, SortKey::Defence, SortKey::Power})
        for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending})
            for (const FilterKind filter : {FilterKind::None, FilterKind::Players})
                for (const TimeWindow time : {TimeWindow::All, TimeWindow::Hours})
                    for (const bool latest : {false, true}) {
                        SCOPED_TRACE(std::to_string(static_cast<int>(key)) + " " +
                                     std::to_string(static_cast<int>(direction)) + " " +
                                     std::to_string(static_cast<int>(filter)) + " " +
                                     std::to_string(static_cast<int>(time)) + (latest ? " latest" : ""));
                        const RunOutcome out =
                            runResult(db.path(), stateFor(key, direction, filter, time, latest), &kOwn, key, direction);
                        ASSERT_TRUE(out.ok);
                        const PageRows page = readPage(db.path(), out.result, 0, out.result.size());
                        ASSERT_EQ(page.rows.size(), out.result.size());
                        const bool up = direction == SortDirection::Ascending;
                        for (std::size_t r = 0; r < page.rows.size(); ++r) {
                            if (!sectionHeld(page.rows.field(r, 74)) && page.filled[r].fleet())
                                ++filledRows;
                            if (r == 0)
                                continue;
                            auto value = [&](std::size_t i) {
                                return key == SortKey::Fleet     ? shown(page, i, 56)
                                       : key == SortKey::Defence ? shown(page, i, 57)
                                                                 : shown(page, i, 56) + shown(page, i, 57);
                            };
                            const double a = value(r - 1), b = value(r);
                            EXPECT_TRUE(up ? a <= b : a >= b) << "row " << r << ": " << a << " then " << b;
                            if (a == b)
                                EXPECT_TRUE(up ? out.result.id(r - 1) < out.result.id(r)
                                               : out.result.id(r - 1) > out.result.id(r))
                                    << "row " << r;
                        }
                    }
    EXPECT_GT(filledRows, 0u); // the archive does hold reports whose fleet an older one fills in
}

} // namespace
} // namespace talvir::browse
