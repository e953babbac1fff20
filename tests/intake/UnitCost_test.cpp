// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/UnitCost.h"

#include <gtest/gtest.h>

namespace talvir::intake {
namespace {

TEST(UnitCost, CostsOfShipsAndDefenceOnly)
{
    struct Case
    {
        int field;
        double metal, crystal, deuterium;
    };
    const Case costed[] = {
        {14, 2000, 2000, 0}, {18, 20000, 7000, 2000},  {21, 0, 1000, 0},          {26, 5000000, 4000000, 1000000},
        {27, 0, 2000, 500},  {31, 20000, 15000, 2000}, {33, 50000, 50000, 30000}, {35, 50000, 50000, 0},
    };
    for (const auto& c : costed) {
        SCOPED_TRACE(c.field);
        const auto cost = unitCost(c.field);
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->metal, c.metal);
        EXPECT_EQ(cost->crystal, c.crystal);
        EXPECT_EQ(cost->deuterium, c.deuterium);
    }
    for (int field : {1, 13, 36, 37, 56, 78})
        EXPECT_FALSE(unitCost(field)) << field;
}

ReportRecord zeroCounts()
{
    ReportRecord r;
    for (int field = 14; field <= 37; ++field)
        r.at(field) = "0";
    return r;
}

TEST(UnitCost, FleetAndDefenceValues)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> counts;
        const char* assault;
        const char* defence;
    };
    const Case cases[] = {
        {"nothing stated", {}, "0", "0"},
        {"10 small transports and 2 battleships", {{14, "10"}, {19, "2"}}, "160000", "0"},
        {"1000 death stars exceed 32 bits", {{26, "1000"}}, "10000000000", "0"},
        {"every ship once",
         {{14, "1"},
          {15, "1"},
          {16, "1"},
          {17, "1"},
          {18, "1"},
          {19, "1"},
          {20, "1"},
          {21, "1"},
          {22, "1"},
          {23, "1"},
          {24, "1"},
          {25, "1"},
          {26, "1"},
          {27, "1"}},
         "10480500",
         "0"},
        {"defence counts 28 to 35", {{28, "100"}, {29, "10"}, {34, "1"}, {35, "1"}}, "0", "340000"},
        {"missiles carry no cost", {{36, "50"}, {37, "20"}}, "0", "0"},
        {"joined digit runs count as one number", {{21, "127"}}, "127000", "0"},
        // 1e20 probes: the product is the double nearest 1e23, written out in full without an exponent.
        {"beyond 64 bits stays plain decimal", {{21, "100000000000000000000"}}, "99999999999999991611392", "0"},
        {"empty field counts as none", {{14, ""}}, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRecord r = zeroCounts();
        for (const auto& [field, count] : c.counts)
            r.at(field) = count;
        EXPECT_EQ(AssaultPower(r), c.assault);
        EXPECT_EQ(DefencePower(r), c.defence);
    }
}

} // namespace
} // namespace talvir::intake
