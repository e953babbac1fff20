// SPDX-License-Identifier: GPL-3.0-or-later
// The flight calculator as "Расчитать" runs it: field texts and the universe speed in, every text and colour of
// the tab out.
#include "fleet/FlightCalculator.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::fleet {
namespace {

using Row = std::array<std::string, kResultColumns>;
using Colours = std::array<CellColour, kResultColumns>;
constexpr CellColour N = CellColour::None, R = CellColour::Red, G = CellColour::Green, Y = CellColour::Yellow;

CalculatorInputs route(const char* own, const char* target)
{
    auto split = [](std::string text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
            parts.push_back(text.substr(start, colon - start));
        parts.push_back(text.substr(start));
        return parts;
    };
    const auto o = split(own), t = split(target);
    CalculatorInputs in;
    in.ownGalaxy = o[0], in.ownSystem = o[1], in.ownPosition = o[2];
    in.targetGalaxy = t[0], in.targetSystem = t[1], in.targetPosition = t[2];
    return in;
}

ShipCounts fleet(std::initializer_list<std::pair<std::size_t, const char*>> counts)
{
    ShipCounts ships;
    ships.fill("0");
    for (const auto& [index, text] : counts)
        ships[index] = text;
    return ships;
}

void expectNoFleetForm(const FlightResult& r)
{
    for (std::size_t row = 0; row < kSpeedSteps; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(r.cells[row], (Row{"--:--:--", "--:--:--", "--", "--", "--"}));
        EXPECT_EQ(r.colours[row], (Colours{Y, Y, Y, Y, Y}));
    }
}

TEST(FlightCalculator, OneSmallTransportNextDoor)
{
    const FlightResult r = calculateFlight(CalculatorInputs{}, fleet({{0, "1"}}), "1");
    EXPECT_EQ(r.distance, "5");
    EXPECT_EQ(r.total, "0");
    EXPECT_EQ(r.cells[0], (Row{"0:06:00", "0:12:00", "1", "4999", "-4999"}));
    EXPECT_EQ(r.colours[0], (Colours{G, G, G, G, Y}));
    EXPECT_EQ(r.cells[1], (Row{"0:06:39", "0:13:18", "1", "4999", "-4999"}));
    EXPECT_EQ(r.cells[9], (Row{"0:58:30", "1:57:00", "1", "4999", "-4999"}));
    EXPECT_TRUE(r.problem.empty());
    EXPECT_EQ(r.ships[0], "1");
    for (std::size_t m = 1; m < kShipTypes; ++m)
        EXPECT_EQ(r.ships[m], "") << m;
}

TEST(FlightCalculator, DistanceTakesTheAbsoluteValueOfTheDifferenceOnly)
{
    struct Case
    {
        const char* own;
        const char* target;
        const char* distance;
    };
    const Case cases[] = {
        {"1:100:5", "1:100:5", "5"},
        {"1:100:5", "1:90:5", "3650"},
        {"1:90:5", "1:100:5", "3650"},
        {"1:100:5", "1:100:12", "1035"},
        {"1:100:12", "1:100:5", "1035"},
        {"2:10:3", "5:400:9", "60000"},
        {"5:1:1", "2:1:1", "60000"},
        {"1:100:5", "1:101:1", "2795"},  // the system decides, not the planet
        {"1,9:100:5", "1:100.7:5", "5"}, // whole parts: 1 and 100
        {"-1,5:1:1", "0:1:1", "40000"},  // whole part towards minus infinity: -2
        {"1:1:1", "400000000:1:1", "7999999980000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " -> " + c.target);
        EXPECT_EQ(calculateFlight(route(c.own, c.target), fleet({}), "1").distance, c.distance);
    }
}

TEST(FlightCalculator, RepairsUnreadableFieldsAndKeepsReadableOnes)
{
    CalculatorInputs in;
    in.ownGalaxy = "";
    in.ownSystem = "abc";
    in.ownPosition = " 7 ";
    in.combustion = "1,5";
    in.impulse = "2.";
    in.hyperspace = "++1";
    in.metal = "1,9";
    in.crystal = "2.5";
    in.deuterium = "3 000";
    ShipCounts ships = fleet({{0, "x"}, {1, ""}, {2, "1.2,3"}, {3, " 2 "}});
    const FlightResult r = calculateFlight(in, ships, "1");
    EXPECT_EQ(r.inputs.ownGalaxy, "0");
    EXPECT_EQ(r.inputs.ownSystem, "0");
    EXPECT_EQ(r.inputs.ownPosition, " 7 ");
    EXPECT_EQ(r.inputs.combustion, "1,5");
    EXPECT_EQ(r.inputs.impulse, "2.");
    EXPECT_EQ(r.inputs.hyperspace, "0");
    EXPECT_EQ(r.inputs.deuterium, "0");
    EXPECT_EQ(r.total, "3"); // 1 + 2 + 0
    // Unreadable and empty counts end as "0" and are then emptied with the other zero counts.
    EXPECT_EQ(r.ships[0], "");
    EXPECT_EQ(r.ships[1], "");
    EXPECT_EQ(r.ships[2], "");
    EXPECT_EQ(r.ships[3], " 2 ");
}

TEST(FlightCalculator, EngineSwitchesAtImpulseFiveAndHyperspaceEight)
{
    struct Case
    {
        const char* name;
        const char* impulse;
        const char* hyperspace;
        std::size_t ship;
        Row row;
        Colours colours;
    };
    const Case cases[] = {
        {"impulse 4: small transport on combustion",
         "4",
         "0",
         0,
         {"2:37:46", "5:15:32", "5", "4995", "-4995"},
         {G, G, G, G, Y}},
        {"impulse 5: small transport on impulse",
         "5",
         "0",
         0,
         {"1:18:58", "2:37:56", "13", "4987", "-4987"},
         {G, G, G, G, Y}},
        {"hyperspace 7: bomber on impulse", "0", "7", 8, {"2:56:23", "5:52:46", "418", "82", "-82"}, {G, G, G, G, Y}},
        {"hyperspace 8: bomber on hyperspace",
         "0",
         "8",
         8,
         {"1:25:38", "2:51:16", "845", "-345", "0"},
         {R, R, R, R, Y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorInputs in = route("1:100:5", "1:90:5");
        in.impulse = c.impulse;
        in.hyperspace = c.hyperspace;
        const FlightResult r = calculateFlight(in, fleet({{c.ship, "1"}}), "1");
        EXPECT_EQ(r.cells[0], c.row);
        EXPECT_EQ(r.colours[0], c.colours);
    }
}

TEST(FlightCalculator, ZeroWrittenOtherwiseSlowsTheFleetButCarriesNothing)
{
    // A recycler count of "00" makes the fleet as slow as a recycler; its capacity and fuel stay out.
    const FlightResult both = calculateFlight(CalculatorInputs{}, fleet({{0, "1"}, {6, "00"}}), "1");
    EXPECT_EQ(both.cells[0], (Row{"0:09:23", "0:18:46", "1", "4999", "-4999"}));
    EXPECT_EQ(both.ships[6], "");

    // " 0" alone is still a fleet: times are given, nothing is carried, the whole total stays.
    CalculatorInputs in;
    in.metal = "10", in.crystal = "20", in.deuterium = "30";
    const FlightResult alone = calculateFlight(in, fleet({{6, " 0"}}), "1");
    EXPECT_EQ(alone.cells[0], (Row{"0:09:23", "0:18:46", "1", "0", "60"}));
    EXPECT_EQ(alone.colours[0], (Colours{N, N, N, Y, Y}));
    EXPECT_EQ(alone.ships[6], "");
}

TEST(FlightCalculator, ProbesCarryNothingAndBurnTheirOwnFuel)
{
    CalculatorInputs in = route("1:100:5", "1:90:5");
    in.metal = in.crystal = in.deuterium = "10000";
    const FlightResult probes = calculateFlight(in, fleet({{7, "3"}}), "1");
    EXPECT_EQ(probes.cells[0], (Row{"0:01:17", "0:02:34", "2", "0", "30000"}));
    EXPECT_EQ(probes.colours[0], (Colours{N, N, N, Y, R}));

    // Ten probes beside two transports: the fuel shown includes the probes', the hold gives up only the rest.
    const FlightResult mixed = calculateFlight(route("1:100:5", "1:90:5"), fleet({{0, "2"}, {7, "10"}}), "1");
    EXPECT_EQ(mixed.cells[0], (Row{"2:37:46", "5:15:32", "10", "9992", "-9992"}));
    const FlightResult transports = calculateFlight(route("1:100:5", "1:90:5"), fleet({{0, "2"}}), "1");
    EXPECT_EQ(transports.cells[0], (Row{"2:37:46", "5:15:32", "9", "9991", "-9991"}));
}

TEST(FlightCalculator, ProbeSpeedStopsAtTheSearchStart)
{
    struct Case
    {
        const char* combustion;
        const char* slowest;
    };
    // Combustion 89 gives probes 990 000 000; from 90 on they would be faster than where the search starts.
    const Case cases[] = {{"89", "0:14:32"}, {"90", "0:14:27"}, {"100", "0:14:27"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combustion);
        CalculatorInputs in = route("1:1:1", "4:1:1");
        in.combustion = c.combustion;
        EXPECT_EQ(calculateFlight(in, fleet({{7, "1"}}), "1").cells[9][kThere], c.slowest);
    }
}

TEST(FlightCalculator, FuelBeyondTheHoldTurnsTheRowRed)
{
    const FlightResult r = calculateFlight(route("1:1:1", "4:1:1"), fleet({{8, "1"}}), "1");
    EXPECT_EQ(r.cells[0], (Row{"11:54:36", "23:49:12", "6858", "-6358", "0"}));
    EXPECT_EQ(r.colours[0], (Colours{R, R, R, R, Y}));
}

TEST(FlightCalculator, LeftBehindColours)
{
    struct Case
    {
        const char* metal;
        const char* left;
        CellColour colour;
    };
    // One large transport next door: free room 24999, so left behind is metal / 2 - 24999.
    const Case cases[] = {
        {"0", "-24999", G},    {"29998", "-10000", Y}, {"29996", "-10001", G},
        {"69998", "10000", Y}, {"70000", "10001", R},  {"30001", "-9998,5", Y},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metal);
        CalculatorInputs in;
        in.metal = c.metal;
        const FlightResult r = calculateFlight(in, fleet({{1, "1"}}), "1");
        EXPECT_EQ(r.cells[0][kCapacity], "24999");
        EXPECT_EQ(r.cells[0][kLeftBehind], c.left);
        EXPECT_EQ(r.colours[0][kLeftBehind], c.colour);
    }
}

TEST(FlightCalculator, CountsKeepTheirFractionWithEitherSeparator)
{
    CalculatorInputs in;
    in.metal = "4";
    for (const char* count : {"1,37", "1.37"}) {
        SCOPED_TRACE(count);
        const FlightResult r = calculateFlight(in, fleet({{2, count}}), "1");
        EXPECT_EQ(r.cells[0], (Row{"0:03:51", "0:07:42", "1", "67,5", "-65,5"}));
        EXPECT_EQ(r.ships[2], count);
    }
    // 1.1 light fighters hold 55 less 1 of fuel: the text is 54, not the binary noise of 1.1 × 50.
    EXPECT_EQ(calculateFlight(CalculatorInputs{}, fleet({{2, "1,1"}}), "1").cells[0][kCapacity], "54");
}

TEST(FlightCalculator, LargeNumbersPrintAllTheirDigits)
{
    CalculatorInputs in = route("1:100:5", "1:90:5");
    in.metal = "5000000000000";
    in.crystal = "1234567890123";
    const FlightResult r = calculateFlight(in, fleet({{1, "1000000000"}}), "1");
    EXPECT_EQ(r.total, "6234567890123");
    EXPECT_EQ(r.cells[0][kFuel], "20857637164");
    EXPECT_EQ(r.cells[0][kCapacity], "24979142362836");
    EXPECT_EQ(r.cells[0][kLeftBehind], "-21861858417774,5");
}

TEST(FlightCalculator, NoShipsGiveDashesButDistanceAndTotal)
{
    CalculatorInputs in = route("1:100:5", "1:90:5");
    in.metal = "100";
    ShipCounts ships = fleet({{0, ""}, {4, "abc"}});
    const FlightResult r = calculateFlight(in, ships, "1");
    expectNoFleetForm(r);
    EXPECT_EQ(r.distance, "3650");
    EXPECT_EQ(r.total, "100");
    EXPECT_TRUE(r.problem.empty());
    for (const std::string& count : r.ships)
        EXPECT_EQ(count, "");
}

TEST(FlightCalculator, RowWhoseFuelFormulaWouldDivideByZeroShowsItsTimesAndDashesTheRest)
{
    // Probes at 1 000 000 000 next door on a speed-2 universe: t = 5 at 100 %, 90 % and 80 %, and 5 × 2 = 10.
    // The times are well defined; only the fuel and what depends on it (free capacity, left behind) is not.
    CalculatorInputs in;
    in.combustion = "90";
    const FlightResult r = calculateFlight(in, fleet({{7, "1"}}), "2");
    for (std::size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(r.cells[row], (Row{"0:00:05", "0:00:10", "--", "--", "--"}));
        EXPECT_EQ(r.colours[row], (Colours{Y, Y, Y, Y, Y}));
    }
    EXPECT_EQ(r.cells[3], (Row{"0:00:06", "0:00:12", "1", "0", "0"}));
    EXPECT_EQ(r.cells[9], (Row{"0:00:09", "0:00:18", "1", "0", "0"}));
    EXPECT_TRUE(r.problem.empty());
}

TEST(FlightCalculator, UnusableSpeedOrLevelsGiveTheNoFleetFormAndSayWhy)
{
    struct Case
    {
        const char* speed;
        const char* combustion;
        const char* impulse;
        const char* hyperspace;
        std::vector<std::string> problem;
    };
    const std::string speedNeeded = ": нужно целое число не меньше 1 (вкладка «Вселенная»).";
    const Case cases[] = {
        {"0", "0", "0", "0", {"Скорость вселенной «0» не подходит" + speedNeeded}},
        {"1,5", "0", "0", "0", {"Скорость вселенной «1,5» не подходит" + speedNeeded}},
        {"-2", "0", "0", "0", {"Скорость вселенной «-2» не подходит" + speedNeeded}},
        {"быстро", "0", "0", "0", {"Скорость вселенной «быстро» не подходит" + speedNeeded}},
        {"", "0", "0", "0", {"Скорость вселенной не задана" + speedNeeded}},
        {"1", "0", "1001", "0", {"Уровень двигателя «Импульсный» должен быть от 0 до 1000, а не «1001»."}},
        {"1", "-1", "0", "0", {"Уровень двигателя «Реактивный» должен быть от 0 до 1000, а не «-1»."}},
        {"1", "0", "0", "40000", {"Уровень двигателя «Гиперпространственный» должен быть от 0 до 1000, а не «40000»."}},
        {"0",
         "2000",
         "0",
         "0",
         {"Скорость вселенной «0» не подходит" + speedNeeded,
          "Уровень двигателя «Реактивный» должен быть от 0 до 1000, а не «2000»."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " / " + c.combustion + " " + c.impulse + " " + c.hyperspace);
        CalculatorInputs in = route("1:100:5", "1:90:5");
        in.combustion = c.combustion, in.impulse = c.impulse, in.hyperspace = c.hyperspace;
        in.metal = "7";
        const FlightResult r = calculateFlight(in, fleet({{0, "5"}, {1, "00"}}), c.speed);
        expectNoFleetForm(r);
        EXPECT_EQ(r.distance, "3650");
        EXPECT_EQ(r.total, "7");
        EXPECT_EQ(r.ships[0], "5");
        EXPECT_EQ(r.ships[1], "");
        std::string expected;
        for (const auto& line : c.problem)
            expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(r.problem, expected);
    }
    // The edges of the range and a whole speed written with a fraction part are fine.
    CalculatorInputs in;
    in.combustion = "1000", in.impulse = "0", in.hyperspace = "1000";
    EXPECT_TRUE(calculateFlight(in, fleet({{0, "1"}}), "2.0").problem.empty());
}

TEST(FlightCalculator, SpeedLabels)
{
    EXPECT_EQ(speedLabel(0), "100%");
    EXPECT_EQ(speedLabel(1), "90%");
    EXPECT_EQ(speedLabel(9), "10%");
}

} // namespace
} // namespace talvir::fleet
