// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FlightCalculator.h"

#include "common/Distance.h"
#include "common/FlightTime.h"
#include "common/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

namespace talvir::fleet {
namespace {

enum Engine { kCombustion = 0, kImpulse = 1, kHyperspace = 2 };

struct Ship
{
    double baseSpeed;
    Engine engine;
    double consumption;
    double capacity;
};

// Levels beyond this are refused: the bonus products are 16-bit numbers and a level of 1000 keeps every one of
// them (at most 30000) in range.
constexpr int kMaxLevel = 1000;
constexpr double kSpeedCeiling = 1000000000.0; // the fleet speed search starts here

const std::string kNoTime = "--:--:--";
const std::string kNoValue = "--";

// A decimal number as typed in a field of the tab: a comma stands for the decimal point.
std::optional<double> readNumber(std::string_view text)
{
    return parseFieldDecimal(text);
}

double number(const std::string& text)
{
    return readNumber(text).value_or(0.0);
}
double wholePart(const std::string& text)
{
    return std::floor(number(text));
}

void repair(std::string& text)
{
    if (!readNumber(text))
        text = "0";
}

// Plain decimal text; a fraction keeps at most 15 significant digits in all (what a double holds reliably, so
// 1.1 × 50 shows as 55 and not 55,00000000000001) and is written after a decimal comma.
std::string resultText(double value)
{
    if (!std::isfinite(value) || value == std::floor(value))
        return formatNumber(value);
    const double whole = std::floor(std::fabs(value));
    const int wholeDigits = whole < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(whole))) + 1;
    const int decimals = std::max(0, 15 - wholeDigits);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// h:mm:ss, the hours not padded and not limited to a day.
std::string timeText(double seconds)
{
    if (!std::isfinite(seconds)) // only a distance beyond the range of double gets here
        return kNoTime;
    const double rest = std::fmod(seconds, 3600.0);
    const double hours = std::floor((seconds - rest) / 3600.0);
    const int minutes = static_cast<int>(rest / 60.0);
    const int secs = static_cast<int>(rest - minutes * 60.0);
    char tail[16];
    std::snprintf(tail, sizeof tail, ":%02d:%02d", minutes, secs);
    return formatNumber(hours) + tail;
}

// A coordinate field's whole part as the distance takes it: beyond 64 bits it stands at the nearest end, as a
// stored coordinate does in the list.
std::int64_t coordinate(const std::string& text)
{
    const double whole = wholePart(text);
    if (std::isnan(whole))
        return 0;
    if (whole >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (whole <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

// The distance the list shows (common/Distance.h) over the whole parts of the coordinate fields.
std::int64_t distance(const CalculatorInputs& in)
{
    return reportDistance(coordinate(in.ownGalaxy), coordinate(in.ownSystem), coordinate(in.ownPosition),
                          coordinate(in.targetGalaxy), coordinate(in.targetSystem), coordinate(in.targetPosition));
}

std::array<Ship, kShipTypes> shipTable(int impulse, int hyperspace)
{
    const bool fastTransport = impulse > 4;
    const bool fastBomber = hyperspace > 7;
    return {{
        {fastTransport ? 10000.0 : 5000.0, fastTransport ? kImpulse : kCombustion, fastTransport ? 20.0 : 10.0, 5000},
        {kLargeTransportBaseSpeed, kCombustion, 50, kLargeTransportCapacity},
        {12500, kCombustion, 20, 50},
        {10000, kImpulse, 75, 100},
        {15000, kImpulse, 300, 800},
        {10000, kHyperspace, 500, 1500},
        {2000, kCombustion, 300, 20000},
        {100000000, kCombustion, 1, 5},
        {fastBomber ? 5000.0 : 4000.0, fastBomber ? kHyperspace : kImpulse, 1000, 500},
        {2500, kImpulse, 1000, 7500},
        {10000, kHyperspace, 250, 750},
        {5000, kHyperspace, 1000, 2000},
        {100, kHyperspace, 1, 1000000},
    }};
}

void fillNoFleet(FlightResult& r)
{
    for (std::size_t row = 0; row < kSpeedSteps; ++row) {
        r.cells[row] = {kNoTime, kNoTime, kNoValue, kNoValue, kNoValue};
        r.colours[row].fill(CellColour::Yellow);
    }
}

// The universe speed and the three levels, or the reasons they cannot be used.
struct Checked
{
    double speed = 1;
    int levels[3] = {0, 0, 0};
    std::string problem;
};

Checked check(const FlightResult& r, std::string_view universeSpeed)
{
    Checked c;
    const auto speed = readNumber(universeSpeed);
    if (!speed || *speed < 1 || *speed != std::floor(*speed)) {
        const bool blank = universeSpeed.find_first_not_of(" \t") == std::string_view::npos;
        c.problem += blank ? std::string("Скорость вселенной не задана")
                           : "Скорость вселенной «" + std::string(universeSpeed) + "» не подходит";
        c.problem += ": нужно целое число не меньше 1 (вкладка «Вселенная»).";
    } else {
        c.speed = *speed;
    }
    const std::string* texts[3] = {&r.inputs.combustion, &r.inputs.impulse, &r.inputs.hyperspace};
    const char* names[3] = {"Реактивный", "Импульсный", "Гиперпространственный"};
    for (int e = 0; e < 3; ++e) {
        const double level = roundHalfEven(number(*texts[e]));
        if (level < 0 || level > kMaxLevel) {
            if (!c.problem.empty())
                c.problem += "\n";
            c.problem +=
                std::string("Уровень двигателя «") + names[e] + "» должен быть от 0 до 1000, а не «" + *texts[e] + "».";
        } else {
            c.levels[e] = static_cast<int>(level);
        }
    }
    return c;
}

// Step 8 for the row of speed step k (1..10, 10 is 100 %).
void fillRow(FlightResult& r, int k, double d, double v, double capacity, double total, const Checked& c,
             const std::array<Ship, kShipTypes>& ships, const int bonus[3])
{
    const std::size_t row = static_cast<std::size_t>(10 - k);
    auto& cells = r.cells[row];
    auto& colours = r.colours[row];
    const double S = c.speed;

    const double t = oneWaySeconds(d, v, k, S);
    cells[kThere] = timeText(t);
    cells[kBack] = timeText(2 * t);
    if (t * S == 10) { // the fuel formula divides by t × S − 10: no fuel, so no free capacity or left behind
        cells[kFuel] = cells[kCapacity] = cells[kLeftBehind] = kNoValue;
        colours.fill(CellColour::Yellow);
        return;
    }

    double sum = 0;
    for (std::size_t m = 0; m < kShipTypes; ++m) {
        const double n = number(r.ships[m]);
        if (n == 0)
            continue;
        const double q = 35000 / (t * S - 10) * std::sqrt(10 * d / ships[m].baseSpeed);
        sum += n * ships[m].consumption * d / 35000 * std::pow(q / 10 + 1, 2);
    }
    const double fuel = roundHalfEven(sum) + 1;

    double probeFuel = 0;
    const double probes = number(r.ships[kProbe]);
    if (probes != 0) {
        const Ship& probe = ships[kProbe];
        const double q = 35000 / (t * S - 10) * std::sqrt(10 * d * (1 + bonus[probe.engine] / 100.0) / probe.baseSpeed);
        probeFuel = roundHalfEven(probes * probe.consumption * std::pow(q / 10 + 1, 2) * d / 35000 + 1);
    }

    // The probes carry their own fuel; the other ships' fuel comes out of their hold.
    const double free = capacity == 0 ? 0 : capacity - (fuel - probeFuel);
    const double left = free > 0 ? total / 2 - free : total;
    cells[kFuel] = resultText(fuel);
    cells[kCapacity] = resultText(free);
    cells[kLeftBehind] = resultText(left);

    if (free < 0) {
        std::fill(colours.begin(), colours.begin() + kLeftBehind, CellColour::Red);
    } else if (free > 1) {
        std::fill(colours.begin(), colours.begin() + kLeftBehind, CellColour::Green);
    } else {
        std::fill(colours.begin(), colours.begin() + kLeftBehind, CellColour::None);
        colours[kCapacity] = CellColour::Yellow;
    }
    colours[kLeftBehind] = left > 10000 ? CellColour::Red : left >= -10000 ? CellColour::Yellow : CellColour::Green;
}

} // namespace

FlightResult calculateFlight(const CalculatorInputs& inputs, const ShipCounts& ships, std::string_view universeSpeed)
{
    FlightResult r;
    r.inputs = inputs;
    r.ships = ships;
    CalculatorInputs& in = r.inputs;
    for (std::string* text :
         {&in.ownGalaxy, &in.ownSystem, &in.ownPosition, &in.targetGalaxy, &in.targetSystem, &in.targetPosition,
          &in.combustion, &in.impulse, &in.hyperspace, &in.metal, &in.crystal, &in.deuterium})
        repair(*text);
    for (std::string& count : r.ships)
        repair(count);

    const std::int64_t steps = distance(in);
    const double d = static_cast<double>(steps);
    const double total = wholePart(in.metal) + wholePart(in.crystal) + wholePart(in.deuterium);
    r.distance = std::to_string(steps);
    r.total = formatNumber(total);

    const Checked c = check(r, universeSpeed);
    r.problem = c.problem;

    // A count takes part unless its text is exactly "0": "00" and " 0" slow the fleet down but carry nothing.
    bool anyShip = false;
    for (const std::string& count : r.ships)
        anyShip = anyShip || count != "0";
    r.noShips = !anyShip;

    if (!anyShip || !r.problem.empty()) {
        fillNoFleet(r);
    } else {
        const auto table = shipTable(c.levels[kImpulse], c.levels[kHyperspace]);
        const int bonus[3] = {c.levels[kCombustion] * 10, c.levels[kImpulse] * 20, c.levels[kHyperspace] * 30};
        double v = kSpeedCeiling;
        double capacity = 0;
        for (std::size_t m = 0; m < kShipTypes; ++m) {
            if (r.ships[m] == "0")
                continue;
            v = std::min(v, shipSpeed(table[m].baseSpeed, bonus[table[m].engine]));
            if (m != kProbe)
                capacity += number(r.ships[m]) * table[m].capacity;
        }
        for (int k = 1; k <= 10; ++k)
            fillRow(r, k, d, v, capacity, total, c, table, bonus);
    }

    for (std::string& count : r.ships)
        if (number(count) == 0)
            count.clear();
    return r;
}

std::string speedLabel(std::size_t row)
{
    return std::to_string((kSpeedSteps - row) * 10) + "%";
}

} // namespace talvir::fleet
