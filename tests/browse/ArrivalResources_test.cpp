// SPDX-License-Identifier: GPL-3.0-or-later
// The resources a raid expects on arrival, against figures worked out by hand: the flight of large transports
// from 1:100:5 to 1:100:8 (distance 1015) takes 4082 s at speed 1 and drive level 0, 1614 s at speed 2 and level
// 6; the mines of levels 10, 8, 5 make 798, 353 and 93 an hour at speed 1; stores of levels 5, 0, 1 hold
// 255000, 10000 and 20000.
#include "browse/ArrivalResources.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

const Coordinates kOwn{1, 100, 5};

RowCopy planetRow()
{
    RowCopy row;
    row.fill("0");
    row[RowField::GalaxyID] = "1", row[RowField::SolarsystemID] = "100", row[RowField::PlanetID] = "8";
    row[RowField::date] = "24.12.2026 10:00:00";
    row[RowField::PlanetName] = "Колония";
    row[RowField::Metal] = "100000", row[RowField::Crystal] = "9000", row[RowField::Deuterium] = "50000";
    row[RowField::MetalMine] = "10", row[RowField::CrystalMine] = "8", row[RowField::DeuteriumSynthesizer] = "5";
    row[RowField::MetalStorage] = "5", row[RowField::CrystalStorage] = "0", row[RowField::DeuteriumTank] = "1";
    row[RowField::HasBuildings] = "1";
    return row;
}

RowCopy withoutBuildings(RowCopy row)
{
    for (int f = RowField::LunarBase; f <= RowField::Terraformer; ++f)
        row[static_cast<std::size_t>(f)] = "0";
    row[RowField::HasBuildings] = "0";
    return row;
}

TEST(ArrivalResources, ExpectedResourcesAgainstAHandWorkedTable)
{
    const RowCopy full = planetRow();
    const RowCopy bare = withoutBuildings(full);
    RowCopy noMetalMine = full;
    noMetalMine[RowField::MetalMine] = "0";
    noMetalMine[RowField::Metal] = "5000";
    RowCopy otherLevels = full; // an older report with smaller mines: used only when the row lacks buildings
    otherLevels[RowField::MetalMine] = "1", otherLevels[RowField::CrystalMine] = "1";
    otherLevels[RowField::DeuteriumSynthesizer] = "1";
    const RowCopy sqlDated = [&] {
        RowCopy r = full;
        r[RowField::date] = "2026-12-24 10:00:00";
        return r;
    }();

    struct Case
    {
        const char* name;
        const RowCopy* row;
        const RowCopy* older;
        const char* clock;
        int offset;
        RaidSetting setting;
        const char* arrival;
        double age;
        std::array<double, 3> expected;
        bool buildingsKnown;
    };
    const RaidSetting slow{"1", "0", "0", "0"}, fast{"2", "6", "0", "0"};
    const Case cases[] = {
        // 18482 s = 5.13389 h: metal 100000 + 798 × 5.13389 = 104096.84; crystal 10812 capped at 10000;
        // deuterium 50000 is above its store's 20000 and stays.
        {"positive offset, capped and above capacity",
         &full,
         nullptr,
         "24.12.2026 12:00:00",
         2,
         slow,
         "24.12.2026 15:08:02",
         18482 / 3600.0,
         {104097, 10000, 50000},
         true},
        // 482 s: metal + 106.84, crystal + 47.26, both below their stores.
        {"negative offset, uncapped",
         &full,
         nullptr,
         "24.12.2026 12:00:00",
         -3,
         slow,
         "24.12.2026 10:08:02",
         482 / 3600.0,
         {100107, 9047, 50000},
         true},
        {"report dated after the arrival",
         &full,
         nullptr,
         "24.12.2026 12:00:00",
         -5,
         slow,
         "24.12.2026 08:08:02",
         0,
         {100000, 9000, 50000},
         true},
        // Half an hour: crystal 9000 + 176.5 goes to the even 9176.
        {"a half goes to even",
         &full,
         nullptr,
         "24.12.2026 11:21:58",
         -2,
         slow,
         "24.12.2026 10:30:00",
         0.5,
         {100399, 9176, 50000},
         true},
        // Speed 2 doubles the mines (1596, 706 an hour); 1614 s = 0.44833 h.
        {"universe speed and drive level",
         &full,
         nullptr,
         "24.12.2026 12:00:00",
         -2,
         fast,
         "24.12.2026 10:26:54",
         1614 / 3600.0,
         {100716, 9317, 50000},
         true},
        // A metal mine of level 0 produces nothing (not the formula's 20 an hour).
        {"mine of level 0",
         &noMetalMine,
         nullptr,
         "24.12.2026 12:00:00",
         2,
         slow,
         "24.12.2026 15:08:02",
         18482 / 3600.0,
         {5000, 10000, 50000},
         true},
        {"no buildings known",
         &bare,
         nullptr,
         "24.12.2026 12:00:00",
         2,
         slow,
         "24.12.2026 15:08:02",
         0,
         {100000, 9000, 50000},
         false},
        {"buildings from the older report",
         &bare,
         &full,
         "24.12.2026 12:00:00",
         2,
         slow,
         "24.12.2026 15:08:02",
         18482 / 3600.0,
         {104097, 10000, 50000},
         true},
        {"an older report only when the row lacks its buildings",
         &full,
         &otherLevels,
         "24.12.2026 12:00:00",
         2,
         slow,
         "24.12.2026 15:08:02",
         18482 / 3600.0,
         {104097, 10000, 50000},
         true},
        {"an older report without buildings is none",
         &bare,
         &bare,
         "24.12.2026 12:00:00",
         2,
         slow,
         "24.12.2026 15:08:02",
         0,
         {100000, 9000, 50000},
         false},
        {"a date in the archive's form",
         &sqlDated,
         nullptr,
         "24.12.2026 12:00:00",
         -3,
         slow,
         "24.12.2026 10:08:02",
         482 / 3600.0,
         {100107, 9047, 50000},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowFields row(*c.row);
        const RowFields older = c.older ? RowFields(*c.older) : RowFields(*c.row);
        const ArrivalClock clock{*DateTime::parseDisplay(c.clock), c.offset};
        const ArrivalResources r = arrivalResources(row, c.older ? &older : nullptr, clock, kOwn, readRaid(c.setting));
        ASSERT_TRUE(r.arrival);
        EXPECT_EQ(r.arrival->displayText(), c.arrival);
        EXPECT_NEAR(r.ageHours, c.age, 1e-9);
        EXPECT_EQ(r.expected, c.expected);
        EXPECT_EQ(r.buildingsKnown, c.buildingsKnown);
        EXPECT_EQ(r.reported, !c.buildingsKnown);
    }
}

TEST(ArrivalResources, LootIsHalfTheExpectedSumOverTheSameRoundTrip)
{
    const RowCopy full = planetRow();
    const RaidFlight flight = readRaid({"1", "0", "0", "0"});
    const ArrivalClock clock{*DateTime::parseDisplay("24.12.2026 12:00:00"), 2};
    const ArrivalResources r = arrivalResources(RowFields(full), nullptr, clock, kOwn, flight);
    const LootFigures f = arrivalLoot(r, kOwn, {1, 100, 8}, flight);
    EXPECT_DOUBLE_EQ(f.loot, (104097 + 10000 + 50000) / 2.0);
    EXPECT_EQ(f.transports, 4); // 82048.5 in 25000 each
    ASSERT_TRUE(f.perHour);
    EXPECT_DOUBLE_EQ(*f.perHour, 82048.5 / (2 * 4082 / 3600.0));
}

TEST(ArrivalResources, WithoutAUsableFlightOrDateTheReportedResourcesStay)
{
    RowCopy badDate = planetRow();
    badDate[RowField::date] = "вчера";
    RowCopy fraction = planetRow();
    fraction[RowField::Metal] = "100000.75";
    struct Case
    {
        const char* name;
        RowCopy row;
        RaidSetting setting;
        bool arrives;
        std::array<double, 3> expected;
    };
    const Case cases[] = {
        {"universe speed 0", planetRow(), {"0", "0", "0", "0"}, false, {100000, 9000, 50000}},
        {"drive level beyond the calculator", planetRow(), {"1", "1001", "0", "0"}, false, {100000, 9000, 50000}},
        {"date that does not read", badDate, {"1", "0", "0", "0"}, true, {100000, 9000, 50000}},
        {"whole part of a reported fraction", fraction, {"0", "0", "0", "0"}, false, {100000, 9000, 50000}},
    };
    const ArrivalClock clock{*DateTime::parseDisplay("24.12.2026 12:00:00"), 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArrivalResources r = arrivalResources(RowFields(c.row), nullptr, clock, kOwn, readRaid(c.setting));
        EXPECT_EQ(r.arrival.has_value(), c.arrives);
        EXPECT_TRUE(r.reported);
        EXPECT_EQ(r.expected, c.expected);
    }
}

// The chart's expected lines from the newest report (24.12.2026 10:00:00: metal 100000, crystal 9000, deuterium
// 50000) to now, 4 hours later: metal grows 4 × 798 below its 255000; crystal fills its 10000 on the way and
// runs flat; deuterium stands above its 20000 and stays.
TEST(ArrivalResources, ExpectedLinesFromTheNewestReportToNow)
{
    using Points = std::vector<std::pair<std::int64_t, double>>;
    auto points = [](const std::vector<ExpectedPoint>& line) {
        Points out;
        for (const ExpectedPoint& p : line)
            out.emplace_back(p.seconds, p.amount);
        return out;
    };
    const std::int64_t from = DateTime::make(2026, 12, 24, 10, 0, 0)->toSeconds();
    const DateTime now = *DateTime::make(2026, 12, 24, 14, 0, 0);
    const std::int64_t to = now.toSeconds();
    RowCopy older = planetRow();
    older[RowField::date] = "23.12.2026 10:00:00";
    older[RowField::MetalMine] = "1";
    const RowCopy newest = planetRow();

    const ExpectedLines own = expectedSinceNewest({older, newest}, now, "1");
    EXPECT_EQ(points(own[0]), (Points{{from, 100000}, {to, 100000 + 4 * 798}}));
    EXPECT_EQ(points(own[1]), (Points{{from, 9000}, {from + 10199, 10000}, {to, 10000}})); // after 1000 / 353 h
    EXPECT_EQ(points(own[2]), (Points{{from, 50000}, {to, 50000}}));

    // The newest without buildings takes the older report's (metal mine 1: 53 an hour), at speed 2 twice that.
    const ExpectedLines fromOlder = expectedSinceNewest({older, withoutBuildings(newest)}, now, "2");
    EXPECT_EQ(points(fromOlder[0]), (Points{{from, 100000}, {to, 100000 + 4 * 2 * 53}}));
    // An "older" report of the same date does not count; nor does a speed that is no number above 0, or a now
    // before the report.
    RowCopy sameDate = older;
    sameDate[RowField::date] = newest[RowField::date];
    for (const auto& lines :
         {expectedSinceNewest({sameDate, withoutBuildings(newest)}, now, "1"),
          expectedSinceNewest({older, newest}, now, "0"), expectedSinceNewest({older, newest}, now, "x"),
          expectedSinceNewest({older, newest}, *DateTime::make(2026, 12, 24, 9, 0, 0), "1"),
          expectedSinceNewest({}, now, "1")})
        for (const auto& line : lines)
            EXPECT_TRUE(line.empty());
}

} // namespace
} // namespace talvir::browse
