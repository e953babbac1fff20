// SPDX-License-Identifier: GPL-3.0-or-later
// "По добыче в час" with "К прилёту" on and off: the order of the whole result and the loot cells of its pages,
// on an archive where the mines turn the order round, one planet's buildings known only from its older report
// and one planet whose buildings no report holds.
#include "browse/ArchiveFixture.h"
#include "browse/QueryRequests.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

using test::resultIds;

QueryState profitState()
{
    QueryRequest c = test::plainRequest(SortDirection::Descending, "[1:100:5] Родина");
    c.sortKey = SortKey::Profit;
    return buildQuery(c, test::plainContext({{"1", "100", "5", "Родина"}}), QueryState{}).state;
}

TEST(ArrivalSort, TheMinesTurnTheOrderRoundOnArrival)
{
    test::TempDatabase db;
    test::storeReports(
        db.path(),
        {
            // 1: 80000 metal, no buildings in any report of "А": its loot stays 40000.
            {.position = 8, .date = "2026-06-15 11:00:00", .planetName = "А", .metal = 80000},
            // 2: 50000 metal 20 hours old, mine 20 (4057 an hour).
            {.position = 9, .date = "2026-06-14 16:00:00", .planetName = "Б", .metal = 50000, .sections = "fdb"},
            // 3: no metal a day and a half ago, mine 20.
            {.position = 7, .date = "2026-06-14 00:00:00", .planetName = "В", .sections = "fdb"},
            // 4: the same planet 12 hours ago, a probe without buildings: 40000 metal.
            {.position = 7, .date = "2026-06-15 00:00:00", .planetName = "В", .metal = 40000},
        });
    {
        storage::Connection c = storage::Connection::openExisting(db.path());
        storage::Statement levels = c.prepare("UPDATE planet SET MetalMine = ?, MetalStorage = ? WHERE ID = ?");
        for (const std::int64_t id : {2, 3}) {
            levels.bindAll({std::int64_t{20}, std::int64_t{10}, id}); // store 10 holds 5355000
            levels.step();
            levels.reset();
        }
    }
    const storage::OwnPlanetRow own{"1", "100", "5", "Родина"};
    const RaidSetting setting{"1", "0", "0", "0"};
    const ArrivalClock clock{*DateTime::make(2026, 6, 15, 12, 0, 0), 0};

    // As reported: loot 40000, 25000, 20000 and none.
    const RunOutcome off =
        runResult(db.path(), profitState(), &own, SortKey::Profit, SortDirection::Descending, setting);
    ASSERT_TRUE(off.ok);
    EXPECT_EQ(resultIds(off.result), (std::vector<std::int64_t>{1, 2, 4, 3}));
    EXPECT_FALSE(off.result.arrival());

    // On arrival (about an hour's flight): 3 has grown to about 150000 metal, 2 to about 135000, 4 (with the
    // mine of report 3) to about 93000, and 1 stays at 80000.
    const RunOutcome on =
        runResult(db.path(), profitState(), &own, SortKey::Profit, SortDirection::Descending, setting, clock);
    ASSERT_TRUE(on.ok);
    EXPECT_EQ(resultIds(on.result), (std::vector<std::int64_t>{3, 2, 4, 1}));

    // The pages show the figures the order was made by, and which loot is the reported one.
    const PageRows page = readPage(db.path(), on.result, 0, 4);
    ASSERT_EQ(page.rows.size(), 4u);
    std::vector<std::int64_t> perHour;
    for (const LootCells& cells : page.fullLoot)
        perHour.push_back(std::stoll(cells.perHour));
    EXPECT_TRUE(std::is_sorted(perHour.rbegin(), perHour.rend())) << perHour[0] << " " << perHour[3];
    EXPECT_GT(std::stoll(page.fullLoot[2].loot), 46000); // 4 on arrival, not the reported 20000
    EXPECT_EQ(page.fullLoot[3].loot, "40000");
    EXPECT_EQ(page.reportedOnly, (std::vector<bool>{false, false, false, true}));
    const PageRows reported = readPage(db.path(), off.result, 0, 4);
    EXPECT_EQ(reported.fullLoot[2].loot, "20000");
    EXPECT_TRUE(reported.reportedOnly.empty());
}

} // namespace
} // namespace talvir::browse
