// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ArrivalResources.h"

#include "browse/ListCells.h"
#include "common/MineProduction.h"
#include "common/Numbers.h"

#include <algorithm>
#include <cmath>

namespace talvir::browse {

namespace {

constexpr int kFirstMineField = 41;  // metal mine, crystal mine, deuterium synthesizer
constexpr int kFirstStoreField = 49; // metal store, crystal store, deuterium tank
constexpr int kHasBuildingsField = 76;

double wholeOrZero(std::string_view text)
{
    const auto value = parseDecimal(text);
    return value && std::isfinite(*value) ? std::floor(*value) : 0.0;
}

double levelOf(const RowFields& row, int field)
{
    const auto value = parseDecimal(row.field(field));
    return value && std::isfinite(*value) ? *value : 0.0;
}

// The rounded hourly base of each mine and the capacity of a store for the whole levels a planet has; the
// profit sort on arrival asks for them for every row of a result.
constexpr int kTabledLevels = 64;
struct LevelTables
{
    std::array<std::array<double, kTabledLevels>, 3> base{};
    std::array<double, kTabledLevels> capacity{};
};
const LevelTables& levelTables()
{
    static const LevelTables tables = [] {
        LevelTables t;
        for (int level = 0; level < kTabledLevels; ++level) {
            for (std::size_t mine = 0; mine < 3; ++mine)
                t.base[mine][static_cast<std::size_t>(level)] = mineHourlyProduction(static_cast<int>(mine), level, 1);
            t.capacity[static_cast<std::size_t>(level)] = storeCapacity(level);
        }
        return t;
    }();
    return tables;
}

bool tabled(double level)
{
    return level >= 0 && level < kTabledLevels && level == std::floor(level);
}

double hourly(std::size_t mine, double level, double speed)
{
    return tabled(level) ? levelTables().base[mine][static_cast<std::size_t>(level)] * speed
                         : mineHourlyProduction(static_cast<int>(mine), level, speed);
}

double capacityOf(double level)
{
    return tabled(level) ? levelTables().capacity[static_cast<std::size_t>(level)] : storeCapacity(level);
}

// max(reported, min(reported + production × hours, capacity)), halves to even; the reported amount when the
// sum does not make a number.
double expectedAmount(double reported, double perHour, double capacity, double hours)
{
    const double grown = std::min(reported + perHour * hours, capacity);
    return std::isfinite(grown) ? roundHalfEven(std::max(reported, grown)) : reported;
}

double perHourOf(std::size_t mine, double level, double speed)
{
    return level == 0 ? 0.0 : hourly(mine, level, speed);
}

std::optional<std::array<double, 6>> levelsOf(const RowFields* levels)
{
    if (!levels)
        return std::nullopt;
    std::array<double, 6> out{};
    for (int k = 0; k < 3; ++k) {
        out[static_cast<std::size_t>(k)] = levelOf(*levels, kFirstMineField + k);
        out[static_cast<std::size_t>(k + 3)] = levelOf(*levels, kFirstStoreField + k);
    }
    return out;
}

// Hours with their fraction from the report's date to `arrival` (seconds), 0 for a report dated later.
double ageAt(const DateTime& date, std::int64_t arrival)
{
    return std::max<double>(0, static_cast<double>(arrival - date.toSeconds()) / 3600.0);
}

void grow(std::array<double, 3>& amounts, const std::array<double, 6>& levels, double hours, double speed)
{
    for (std::size_t k = 0; k < 3; ++k)
        amounts[k] = expectedAmount(amounts[k], perHourOf(k, levels[k], speed), capacityOf(levels[k + 3]), hours);
}

} // namespace

std::optional<DateTime> reportDate(std::string_view text)
{
    if (auto date = DateTime::parseDisplay(text))
        return date;
    return DateTime::parseSql(text);
}

ArrivalResources arrivalResources(const ArrivalPlanet& planet, const ArrivalClock& clock, const Coordinates& origin,
                                  const RaidFlight& flight)
{
    ArrivalResources out;
    out.reported = true;
    out.expected = planet.reported;
    out.buildingsKnown = planet.levels.has_value();
    const auto oneWay = raidOneWaySeconds(origin, planet.target, flight);
    if (!oneWay)
        return out;
    const std::int64_t arrival = arrivalNowSeconds(clock) + static_cast<std::int64_t>(*oneWay);
    out.arrival = DateTime::fromSeconds(arrival);
    if (!planet.levels || !planet.date)
        return out;
    out.ageHours = ageAt(*planet.date, arrival);
    grow(out.expected, *planet.levels, out.ageHours, flight.universeSpeed);
    out.reported = false;
    return out;
}

std::int64_t arrivalNowSeconds(const ArrivalClock& clock)
{
    return clock.now.toSeconds() + std::int64_t{clock.hourOffset} * 3600;
}

std::int64_t arrivalProfitKey(const ArrivalPlanet& planet, std::int64_t nowSeconds, const Coordinates& origin,
                              const RaidFlight& flight)
{
    const auto oneWay = raidOneWaySeconds(origin, planet.target, flight);
    if (!oneWay)
        return profitKey({});
    std::array<double, 3> expected = planet.reported;
    if (planet.levels && planet.date)
        grow(expected, *planet.levels, ageAt(*planet.date, nowSeconds + static_cast<std::int64_t>(*oneWay)),
             flight.universeSpeed);
    LootFigures f;
    f.loot = (expected[0] + expected[1] + expected[2]) / 2;
    if (f.loot > 0 && std::isfinite(f.loot))
        f.perHour = f.loot / (2 * *oneWay / 3600.0);
    return profitKey(f);
}

ArrivalResources arrivalResources(const RowFields& row, const RowFields* older, const ArrivalClock& clock,
                                  const Coordinates& origin, const RaidFlight& flight)
{
    ArrivalPlanet planet;
    for (int k = 0; k < 3; ++k)
        planet.reported[static_cast<std::size_t>(k)] = wholeOrZero(row.field(RowField::Metal + k));
    const RowFields* levels = sectionHeld(row.field(kHasBuildingsField))               ? &row
                              : older && sectionHeld(older->field(kHasBuildingsField)) ? older
                                                                                       : nullptr;
    planet.levels = levelsOf(levels);
    planet.date = reportDate(row.field(RowField::date));
    planet.target = {static_cast<std::int64_t>(wholeOrZero(row.field(RowField::GalaxyID))),
                     static_cast<std::int64_t>(wholeOrZero(row.field(RowField::SolarsystemID))),
                     static_cast<std::int64_t>(wholeOrZero(row.field(RowField::PlanetID)))};
    return arrivalResources(planet, clock, origin, flight);
}

ExpectedLines expectedSinceNewest(const std::vector<RowCopy>& reports, const DateTime& now, std::string_view speed)
{
    ExpectedLines lines;
    const auto universeSpeed = parseDecimal(speed);
    if (reports.empty() || !universeSpeed || !std::isfinite(*universeSpeed) || *universeSpeed <= 0)
        return lines;
    const RowFields newest(reports.back());
    const auto date = reportDate(newest.field(RowField::date));
    if (!date || now.toSeconds() <= date->toSeconds())
        return lines;
    // The buildings of the newest report, else of the newest earlier one that holds them.
    const RowFields* levels = sectionHeld(newest.field(kHasBuildingsField)) ? &newest : nullptr;
    std::optional<RowFields> older;
    for (auto it = reports.rbegin() + 1; !levels && it != reports.rend(); ++it) {
        const auto d = reportDate((*it)[RowField::date]);
        if (d && d->toSeconds() < date->toSeconds() && sectionHeld((*it)[kHasBuildingsField]))
            levels = &older.emplace(*it);
    }
    const auto l = levelsOf(levels);
    if (!l)
        return lines;
    const std::int64_t from = date->toSeconds(), to = now.toSeconds();
    for (std::size_t k = 0; k < 3; ++k) {
        const double reported = wholeOrZero(newest.field(RowField::Metal + static_cast<int>(k)));
        const double perHour = perHourOf(k, (*l)[k], *universeSpeed);
        const double capacity = capacityOf((*l)[k + 3]);
        auto at = [&](std::int64_t seconds) {
            return ExpectedPoint{
                seconds, expectedAmount(reported, perHour, capacity, static_cast<double>(seconds - from) / 3600)};
        };
        std::vector<ExpectedPoint>& line = lines[k];
        line.push_back(at(from));
        // The line bends where the store fills.
        if (perHour > 0 && reported < capacity) {
            const double hours = (capacity - reported) / perHour;
            if (std::isfinite(hours) && hours * 3600 < static_cast<double>(to - from))
                line.push_back(at(from + static_cast<std::int64_t>(std::ceil(hours * 3600))));
        }
        if (line.back().seconds < to)
            line.push_back(at(to));
    }
    return lines;
}

LootFigures arrivalLoot(const ArrivalResources& arrival, const Coordinates& origin, const Coordinates& target,
                        const RaidFlight& flight)
{
    return lootFigures(arrival.expected[0], arrival.expected[1], arrival.expected[2], origin, target, flight);
}

} // namespace talvir::browse
