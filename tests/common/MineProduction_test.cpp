// SPDX-License-Identifier: GPL-3.0-or-later
// Store capacity by level, the game's own table (10k, 20k, 40k, 75k, ...), and the mines' hourly production.
#include "common/MineProduction.h"

#include <gtest/gtest.h>

namespace talvir {
namespace {

TEST(MineProduction, StoreCapacityByLevel)
{
    const std::pair<double, double> cases[] = {{0, 10000},  {1, 20000},  {2, 40000},    {3, 75000},
                                               {4, 140000}, {5, 255000}, {10, 5355000}, {20, 2296600000}};
    for (const auto& [level, capacity] : cases)
        EXPECT_EQ(storeCapacity(level), capacity) << "level " << level;
}

TEST(MineProduction, HourlyProductionRoundsTheBaseBeforeTheSpeed)
{
    struct Case
    {
        int mine;
        double level, speed, perHour;
    };
    // 30 × 10 × 1.1^10 + 20 = 798.12; 20 × 8 × 1.1^8 + 10 = 352.97; 10 × 1 × 1.1 × 1.16 = 12.76 (× 2 after
    // rounding: 26, not 25.52 rounded); level 0 of metal is the formula's 20.
    const Case cases[] = {{0, 10, 1, 798}, {1, 8, 1, 353}, {2, 1, 2, 26}, {0, 0, 3, 60}, {2, 0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(mineHourlyProduction(c.mine, c.level, c.speed), c.perHour) << c.mine << " " << c.level;
}

} // namespace
} // namespace talvir
