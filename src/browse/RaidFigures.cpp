// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/RaidFigures.h"

#include "browse/ListFormat.h"
#include "common/Distance.h"
#include "common/FlightTime.h"
#include "common/Numbers.h"

#include <algorithm>
#include <cmath>

namespace talvir::browse {

namespace {

constexpr int kFullSpeedStep = 10; // 100 %
constexpr int kMaxLevel = 1000;    // the calculator refuses levels beyond this

// A field of the universe tab as the calculator reads it: a comma stands for the decimal point.
std::optional<double> fieldNumber(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    return parseDecimal(copy);
}

double wholeOrZero(std::string_view text)
{
    const auto value = parseDecimal(text);
    return value && std::isfinite(*value) ? std::floor(*value) : 0.0;
}

std::string wholeText(double value)
{
    return formatNumber(roundHalfEven(value));
}

} // namespace

RaidFlight readRaid(const RaidSetting& setting)
{
    RaidFlight flight;
    const auto speed = fieldNumber(setting.speed);
    if (!speed || *speed < 1 || *speed != std::floor(*speed))
        return flight;
    int levels[3] = {};
    const std::string* texts[3] = {&setting.combustion, &setting.impulse, &setting.hyperspace};
    for (int e = 0; e < 3; ++e) {
        // An empty level is "0" to the calculator, as it repairs the field.
        const double level = roundHalfEven(fieldNumber(*texts[e]).value_or(0.0));
        if (level < 0 || level > kMaxLevel)
            return flight;
        levels[e] = static_cast<int>(level);
    }
    flight.usable = true;
    flight.universeSpeed = *speed;
    flight.combustion = levels[0];
    return flight;
}

LootFigures lootFigures(double metal, double crystal, double deuterium, const Coordinates& origin,
                        const Coordinates& target, const RaidFlight& flight)
{
    LootFigures f;
    f.loot = (metal + crystal + deuterium) / 2;
    if (!(f.loot > 0) || !std::isfinite(f.loot))
        return f;
    f.transports = static_cast<std::int64_t>(std::ceil(f.loot / kLargeTransportCapacity));
    if (const auto oneWay = raidOneWaySeconds(origin, target, flight))
        f.perHour = f.loot / (2 * *oneWay / 3600.0);
    return f;
}

std::optional<double> raidOneWaySeconds(const Coordinates& origin, const Coordinates& target, const RaidFlight& flight)
{
    if (!flight.usable)
        return std::nullopt;
    const double d =
        static_cast<double>(reportDistance(origin[0], origin[1], origin[2], target[0], target[1], target[2]));
    const double speed = shipSpeed(kLargeTransportBaseSpeed, flight.combustion * 10);
    const double oneWay = oneWaySeconds(d, speed, kFullSpeedStep, flight.universeSpeed);
    // The hours need no fuel: a row whose time times the speed is 10 (no fuel figure) still has its time.
    if (!(oneWay > 0) || !std::isfinite(oneWay))
        return std::nullopt;
    return oneWay;
}

LootFigures lootFigures(std::string_view metal, std::string_view crystal, std::string_view deuterium,
                        const Coordinates& origin, const Coordinates& target, const RaidFlight& flight)
{
    return lootFigures(wholeOrZero(metal), wholeOrZero(crystal), wholeOrZero(deuterium), origin, target, flight);
}

LootCells lootCells(const LootFigures& f)
{
    LootCells cells;
    cells.loot = compactNumber(wholeText(std::max(f.loot, 0.0)));
    cells.transports = std::to_string(f.transports);
    cells.perHour = f.perHour ? compactNumber(wholeText(*f.perHour)) : std::string("--");
    return cells;
}

LootCells fullLootCells(const LootFigures& f)
{
    LootCells cells;
    cells.loot = wholeText(std::max(f.loot, 0.0));
    cells.transports = std::to_string(f.transports);
    cells.perHour = f.perHour ? wholeText(*f.perHour) : std::string("--");
    return cells;
}

std::int64_t profitKey(const LootFigures& f)
{
    if (!f.perHour)
        return -1;
    // Loot per hour of a planet stays far below 2^62 (the resources are 64-bit counts halved).
    return static_cast<std::int64_t>(std::min(roundHalfEven(*f.perHour), 4.0e18));
}

LootFigures entryLootFigures(const RowCopy& row, std::string_view originText, const RaidFlight& flight)
{
    const auto origin = originCoordinates(originText);
    const Coordinates target{static_cast<std::int64_t>(wholeOrZero(row[RowField::GalaxyID])),
                             static_cast<std::int64_t>(wholeOrZero(row[RowField::SolarsystemID])),
                             static_cast<std::int64_t>(wholeOrZero(row[RowField::PlanetID]))};
    return lootFigures(row[RowField::Metal], row[RowField::Crystal], row[RowField::Deuterium],
                       origin.value_or(Coordinates{}), target, origin ? flight : RaidFlight{});
}

LootCells entryLootCells(const RowCopy& row, std::string_view originText, const RaidFlight& flight)
{
    return lootCells(entryLootFigures(row, originText, flight));
}

std::optional<Coordinates> originCoordinates(std::string_view text)
{
    const auto open = text.find('[');
    const auto close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view inside = text.substr(open + 1, close - open - 1);
    Coordinates c{};
    for (int k = 0; k < 3; ++k) {
        const auto colon = inside.find(':');
        if ((k < 2) == (colon == std::string_view::npos))
            return std::nullopt;
        const auto value = parseInt16(inside.substr(0, colon));
        if (!value)
            return std::nullopt;
        c[static_cast<std::size_t>(k)] = *value;
        inside = colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
    }
    return c;
}

} // namespace talvir::browse
