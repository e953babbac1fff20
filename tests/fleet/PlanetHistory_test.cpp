// SPDX-License-Identifier: GPL-3.0-or-later
// A planet's history on a hand-made list of reports: growth per hour since the previous report of the same
// name beside the production of that report's mine levels, a moon kept apart, equal and unreadable dates, and a
// report whose probe did not see the fleet or the defence.
#include "fleet/PlanetHistory.h"

#include <gtest/gtest.h>

namespace talvir::fleet {
namespace {

RowCopy report(int id, const char* name, const char* date, double metal, double crystal, double deuterium,
               const char* metalMine = "0", const char* crystalMine = "0", const char* synthesizer = "0")
{
    RowCopy row;
    row.fill("0");
    row[0] = std::to_string(id);
    row[9] = name;
    row[5] = date;
    row[10] = std::to_string(static_cast<long long>(metal));
    row[11] = std::to_string(static_cast<long long>(crystal));
    row[12] = std::to_string(static_cast<long long>(deuterium));
    row[41] = metalMine, row[42] = crystalMine, row[43] = synthesizer;
    row[56] = std::to_string(id * 100);
    row[74] = row[75] = "1"; // the probe saw the fleet and the defence
    return row;
}

// The same report as a shallow probe brings it: the resources only, the fleet and defence stored as 0.
RowCopy shallow(RowCopy row)
{
    row[56] = row[57] = "0";
    row[74] = row[75] = row[76] = row[77] = "0";
    return row;
}

TEST(PlanetHistory, GrowthPerHourSinceThePreviousReportOfTheSameName)
{
    const std::vector<RowCopy> reports = {
        report(1, "Колония", "01.02.2026 10:00:00", 1000, 500, 100, "10", "8", "1"),
        report(2, "Луна", "01.02.2026 11:00:00", 50, 50, 50),
        report(3, "Колония", "01.02.2026 12:00:00", 2600, 900, 150, "11", "8", "1"),
        report(4, "Колония", "01.02.2026 12:30:00", 100, 100, 100), // raided: far below what the mines make
        report(5, "Луна", "2026-02-01 14:00:00", 80, 20, 50),       // the database's form reads too
    };
    const PlanetHistory h = planetHistory(reports, "1");
    ASSERT_EQ(h.points.size(), 5u);
    EXPECT_FALSE(h.points[0].growth[0]);
    EXPECT_FALSE(h.points[0].hours);
    EXPECT_FALSE(h.points[1].growth[0]); // the moon's first report: the planet's is no previous one
    EXPECT_EQ(h.points[2].hours, 2.0);
    EXPECT_EQ(h.points[2].growth, (std::array<std::optional<double>, 3>{800.0, 200.0, 25.0}));
    // The mines of report 1: metal 10 gives 798, crystal 8 nearest(160 × 1.1^8 + 10) = 353, deuterium 1 13.
    EXPECT_EQ(h.points[2].production, (std::array<std::optional<double>, 3>{798.0, 353.0, 13.0}));
    EXPECT_EQ(h.points[3].growth, (std::array<std::optional<double>, 3>{-5000.0, -1600.0, -100.0}));
    EXPECT_EQ(h.points[3].production[0], 962.0); // metal mine 11 now: nearest(330 × 1.1^11 + 20) = nearest(961.5…)
    EXPECT_EQ(h.points[4].growth, (std::array<std::optional<double>, 3>{10.0, -10.0, 0.0}));
    EXPECT_FALSE(h.points[4].production[0]); // no mine levels in the moon's report (level 0: an empty cell)
    EXPECT_EQ(h.points[2].fleet, 300);
    EXPECT_EQ(h.points[0].seconds, *h.points[2].seconds - 7200);
    EXPECT_EQ(growthText(h.points[3].growth[0]), "-5000");
    EXPECT_EQ(growthText(std::nullopt), "--");
    EXPECT_EQ(growthText(2.5), "2");
}

TEST(PlanetHistory, NoGrowthWithoutTimeBetweenOrWithoutADate)
{
    const std::vector<RowCopy> reports = {
        report(1, "Колония", "01.02.2026 10:00:00", 1000, 0, 0),
        report(2, "Колония", "01.02.2026 10:00:00", 2000, 0, 0),
        report(3, "Колония", "вчера", 3000, 0, 0),
        report(4, "Колония", "01.02.2026 11:00:00", 3000, 0, 0),
    };
    const PlanetHistory h = planetHistory(reports, "1");
    EXPECT_FALSE(h.points[1].growth[0]);
    EXPECT_FALSE(h.points[2].seconds);
    EXPECT_FALSE(h.points[2].growth[0]);
    EXPECT_FALSE(h.points[3].growth[0]); // its previous report has no date
    EXPECT_EQ(planetHistory({reports[0], reports[3]}, "1").points[1].growth[0], 2000.0);
    // A speed the production cannot use leaves it empty; the growth does not need one.
    const PlanetHistory noSpeed = planetHistory(
        {report(1, "К", "01.02.2026 10:00:00", 0, 0, 0, "10"), report(2, "К", "01.02.2026 11:00:00", 10, 0, 0)}, "0");
    EXPECT_FALSE(noSpeed.points[1].production[0]);
    EXPECT_EQ(noSpeed.points[1].growth[0], 10.0);
}

TEST(PlanetHistory, AFleetOrDefenceTheReportDidNotSeeIsNotKnownRatherThanNone)
{
    RowCopy onlyDefence = report(4, "Колония", "03.02.2026 10:00:00", 4000, 0, 0);
    onlyDefence[57] = "700";
    onlyDefence[74] = "0";
    RowCopy undefended = report(5, "Колония", "04.02.2026 10:00:00", 5000, 0, 0);
    undefended[56] = undefended[57] = "0"; // seen, and nothing there
    const std::vector<RowCopy> reports = {
        report(1, "Колония", "01.02.2026 10:00:00", 1000, 0, 0),
        shallow(report(2, "Колония", "01.02.2026 12:00:00", 2600, 0, 0)),
        report(3, "Колония", "02.02.2026 10:00:00", 3000, 0, 0),
        onlyDefence,
        undefended,
    };
    const PlanetHistory h = planetHistory(reports, "1");
    ASSERT_EQ(h.points.size(), 5u);
    using Known = std::optional<double>;
    const std::vector<std::pair<Known, Known>> expected = {
        {100.0, 0.0}, {std::nullopt, std::nullopt}, {300.0, 0.0}, {std::nullopt, 700.0}, {0.0, 0.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(h.points[i].fleet, expected[i].first) << "report " << i + 1;
        EXPECT_EQ(h.points[i].defence, expected[i].second) << "report " << i + 1;
    }
    // The resources and their growth do not depend on the sections.
    EXPECT_EQ(h.points[1].metal, 2600);
    EXPECT_EQ(h.points[1].growth[0], 800.0);
    EXPECT_EQ(pointText(h.points[1]),
              "01.02.2026 12:00:00 Колония: металл 2600, кристалл 0, дейтерий 0, флот ?, оборона ?");
    EXPECT_EQ(pointText(h.points[3]),
              "03.02.2026 10:00:00 Колония: металл 4000, кристалл 0, дейтерий 0, флот ?, оборона 700");
    EXPECT_EQ(pointText(h.points[4]),
              "04.02.2026 10:00:00 Колония: металл 5000, кристалл 0, дейтерий 0, флот 0, оборона 0");
}

} // namespace
} // namespace talvir::fleet
