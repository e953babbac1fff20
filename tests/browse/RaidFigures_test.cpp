// SPDX-License-Identifier: GPL-3.0-or-later
// Loot, large transports and loot per hour of a raid: the hours against the flight calculator's own run of
// that many large transports, the cells as the lists show them, the own planet read from a marked entry's
// origin, and the result sorted by loot per hour with each page's loot cells.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/RaidFigures.h"
#include "browse/ResultIndex.h"
#include "fleet/FlightCalculator.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace talvir::browse {
namespace {

// "h:mm:ss" as the calculator writes it, in seconds; -1 for anything else ("--:--:--").
double seconds(const std::string& text)
{
    int h = 0, m = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) != 3)
        return -1;
    return h * 3600.0 + m * 60.0 + s;
}

TEST(RaidFigures, LootPerHourIsTheLootOverTheCalculatorsRoundTripOfItsLargeTransports)
{
    struct Case
    {
        const char* name;
        Coordinates own, target;
        double metal, crystal, deuterium;
        RaidSetting setting;
    };
    const Case cases[] = {
        {"systems apart, speed 1", {1, 100, 5}, {1, 90, 5}, 100000, 50000, 0, {"1", "0", "0", "0"}},
        {"same planet", {2, 2, 2}, {2, 2, 2}, 1, 0, 0, {"1", "0", "0", "0"}},
        {"galaxies apart, drives, speed 4", {1, 1, 1}, {9, 499, 15}, 7000000, 3000000, 1000000, {"4", "14", "9", "7"}},
        {"positions down, comma speed", {3, 200, 12}, {3, 200, 2}, 24999, 24999, 4, {"2,0", "6", "", "0"}},
        {"one transport exactly", {1, 1, 1}, {1, 2, 1}, 50000, 0, 0, {"5", "1000", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LootFigures f = lootFigures(c.metal, c.crystal, c.deuterium, c.own, c.target, readRaid(c.setting));
        fleet::CalculatorInputs in;
        in.ownGalaxy = std::to_string(c.own[0]), in.ownSystem = std::to_string(c.own[1]);
        in.ownPosition = std::to_string(c.own[2]);
        in.targetGalaxy = std::to_string(c.target[0]), in.targetSystem = std::to_string(c.target[1]);
        in.targetPosition = std::to_string(c.target[2]);
        in.combustion = c.setting.combustion, in.impulse = c.setting.impulse, in.hyperspace = c.setting.hyperspace;
        in.metal = std::to_string(static_cast<long long>(c.metal));
        in.crystal = std::to_string(static_cast<long long>(c.crystal));
        in.deuterium = std::to_string(static_cast<long long>(c.deuterium));
        fleet::ShipCounts ships;
        ships.fill("0");
        ships[1] = std::to_string(f.transports);
        const fleet::FlightResult run = fleet::calculateFlight(in, ships, c.setting.speed);

        EXPECT_EQ(f.loot * 2, std::stod(run.total)); // half the total "Всего"
        EXPECT_GE(f.transports * 25000.0, f.loot);
        EXPECT_LT((f.transports - 1) * 25000.0, f.loot);
        const double back = seconds(run.cells[0][fleet::kBack]); // row "100%", column "Обратно"
        ASSERT_GT(back, 0) << run.cells[0][fleet::kBack];
        ASSERT_TRUE(f.perHour);
        EXPECT_DOUBLE_EQ(*f.perHour, f.loot / (back / 3600.0));
    }
}

TEST(RaidFigures, NoLootOrNoUsableUniverseGivesDashes)
{
    const Coordinates own{1, 100, 5}, target{1, 90, 5};
    struct Case
    {
        const char* name;
        double metal;
        RaidSetting setting;
        LootCells cells;
    };
    const Case cases[] = {
        {"no loot", 0, {"1", "0", "0", "0"}, {"0", "0", "--"}},
        {"negative resources", -500, {"1", "0", "0", "0"}, {"0", "0", "--"}},
        {"speed 0", 100000, {"0", "0", "0", "0"}, {"5 + [4]", "2", "--"}},
        {"speed 1.5", 100000, {"1.5", "0", "0", "0"}, {"5 + [4]", "2", "--"}},
        {"speed empty", 100000, {"", "0", "0", "0"}, {"5 + [4]", "2", "--"}},
        {"level above 1000", 100000, {"1", "0", "1001", "0"}, {"5 + [4]", "2", "--"}},
        {"negative level", 100000, {"1", "-1", "0", "0"}, {"5 + [4]", "2", "--"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LootFigures f = lootFigures(c.metal, 0, 0, own, target, readRaid(c.setting));
        EXPECT_EQ(lootCells(f), c.cells);
        EXPECT_EQ(profitKey(f), -1);
        // The calculator agrees that such a universe makes no time.
        if (c.metal > 0) {
            fleet::CalculatorInputs in;
            in.combustion = c.setting.combustion, in.impulse = c.setting.impulse;
            in.hyperspace = c.setting.hyperspace;
            fleet::ShipCounts ships;
            ships.fill("0");
            ships[1] = "2";
            EXPECT_EQ(fleet::calculateFlight(in, ships, c.setting.speed).cells[0][fleet::kBack], "--:--:--");
        }
    }
}

TEST(RaidFigures, CellsAreWholeNumbersInTheCompactForm)
{
    // 100000 + 50000 halved is 75000 in 3 transports; 3650 away at 7500: 7731 s one way, 15462 s back.
    const LootFigures f = lootFigures("100000", "50000", "0", {1, 100, 5}, {1, 90, 5}, readRaid({"1", "0", "0", "0"}));
    EXPECT_EQ(f.loot, 75000);
    EXPECT_EQ(f.transports, 3);
    EXPECT_DOUBLE_EQ(*f.perHour, 75000 / (15462 / 3600.0));
    EXPECT_EQ(lootCells(f), (LootCells{"7 + [4]", "3", "1 + [4]"}));
    EXPECT_EQ(profitKey(f), 17462);
    // Half of an odd total is shown to the nearest whole number, halves to even; 999 stays as it is.
    EXPECT_EQ(lootCells(lootFigures("3", "0", "2", {1, 1, 1}, {1, 1, 1}, {})).loot, "2");
    EXPECT_EQ(lootCells(lootFigures("1998", "", "x", {1, 1, 1}, {1, 1, 1}, {})).loot, "999");
}

TEST(RaidFigures, OriginCoordinatesOfAnOwnPlanetText)
{
    EXPECT_EQ(originCoordinates("От [1:100:5] Родина"), (Coordinates{1, 100, 5}));
    EXPECT_EQ(originCoordinates("[9:499:15] Луна [1:1:1]"), (Coordinates{9, 499, 15}));
    for (const char* bad : {"", "От ", "От [1:100] Родина", "От [1:100:5:4] x", "[a:1:1]", "[1:1:99999]", "[1:2:3"})
        EXPECT_FALSE(originCoordinates(bad)) << bad;
}

QueryState profitState(SortDirection direction, bool latest = false)
{
    QueryRequest c;
    c.selectionMode = Selection::All;
    c.selectionAmount = "1";
    c.timeMode = TimeWindow::All;
    c.filterKind = FilterKind::None;
    c.sortKey = SortKey::Profit;
    c.sortDirection = direction;
    c.ownPlanetText = "[5:100:5] Родина";
    c.ownPlanetIndex = 0;
    c.latestOnly = latest;
    QueryContext x;
    x.ownPlanets = {{"5", "100", "5", "Родина"}};
    x.universe = "3";
    return buildQuery(c, x, QueryState{}).state;
}

TEST(RaidFigures, ResultSortsByLootPerHourBothWaysAndPagesCarryTheCells)
{
    test::TempDatabase db;
    std::mt19937 random(12);
    std::vector<test::StoredReport> reports;
    for (int i = 0; i < 300; ++i) {
        test::StoredReport r;
        r.galaxy = 1 + static_cast<int>(random() % 9);
        r.system = 1 + static_cast<int>(random() % 499);
        r.position = 1 + static_cast<int>(random() % 15);
        r.metal = random() % 4 == 0 ? 0 : static_cast<std::int64_t>(random() % 3000000);
        r.crystal = r.metal == 0 ? 0 : static_cast<std::int64_t>(random() % 1000000);
        reports.push_back(r);
    }
    reports[7].metal = reports[9].metal = 40000; // equal figures: ID decides, in the direction of the sort
    reports[7].crystal = reports[9].crystal = 0;
    reports[9].galaxy = reports[7].galaxy, reports[9].system = reports[7].system;
    reports[9].position = reports[7].position;
    test::storeReports(db.path(), reports);

    const storage::OwnPlanetRow own{"5", "100", "5", "Родина"};
    const RaidSetting setting{"2", "8", "3", "1"};
    const RaidFlight flight = readRaid(setting);
    std::vector<std::pair<std::int64_t, std::int64_t>> expected; // (key, id)
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto& r = reports[i];
        const LootFigures f = lootFigures(static_cast<double>(r.metal), static_cast<double>(r.crystal), 0, {5, 100, 5},
                                          {r.galaxy, r.system, r.position}, flight);
        expected.emplace_back(profitKey(f), static_cast<std::int64_t>(i + 1));
    }
    for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        SCOPED_TRACE(std::string(caption(direction)));
        const bool up = direction == SortDirection::Ascending;
        auto want = expected;
        std::sort(want.begin(), want.end());
        if (!up)
            std::reverse(want.begin(), want.end());
        const RunOutcome out = runResult(db.path(), profitState(direction), &own, SortKey::Profit, direction, setting);
        ASSERT_TRUE(out.ok);
        ASSERT_EQ(out.result.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(out.result.id(i), want[i].second) << i;

        const PageRows page = readPage(db.path(), out.result, 51, 51);
        ASSERT_EQ(page.loot.size(), page.rows.size());
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            const auto& stored = reports[static_cast<std::size_t>(out.result.id(51 + r) - 1)];
            const LootFigures f = lootFigures(static_cast<double>(stored.metal), static_cast<double>(stored.crystal), 0,
                                              {5, 100, 5}, {stored.galaxy, stored.system, stored.position}, flight);
            EXPECT_EQ(page.loot[r], lootCells(f)) << r;
        }
    }
    // Without a usable universe every figure is "--" and the order is the IDs'.
    const RunOutcome none =
        runResult(db.path(), profitState(SortDirection::Descending), &own, SortKey::Profit, SortDirection::Descending);
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.result.id(0), 300);
    EXPECT_EQ(readPage(db.path(), none.result, 0, 1).loot.at(0).perHour, "--");
}

} // namespace
} // namespace talvir::browse
