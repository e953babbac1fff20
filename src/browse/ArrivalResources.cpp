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

std::optional<DateTime> reportDate(std::string_view text)
{
    if (auto date = DateTime::parseDisplay(text))
        return date;
    return DateTime::parseSql(text);
}

} // namespace

ArrivalResources arrivalResources(const RowFields& row, const RowFields* older, const ArrivalClock& clock,
                                  const Coordinates& origin, const RaidFlight& flight)
{
    ArrivalResources out;
    out.reported = true;
    for (int k = 0; k < 3; ++k)
        out.expected[static_cast<std::size_t>(k)] = wholeOrZero(row.field(RowField::Metal + k));

    const RowFields* levels = sectionHeld(row.field(kHasBuildingsField))               ? &row
                              : older && sectionHeld(older->field(kHasBuildingsField)) ? older
                                                                                       : nullptr;
    out.buildingsKnown = levels != nullptr;
    const Coordinates target{static_cast<std::int64_t>(wholeOrZero(row.field(RowField::GalaxyID))),
                             static_cast<std::int64_t>(wholeOrZero(row.field(RowField::SolarsystemID))),
                             static_cast<std::int64_t>(wholeOrZero(row.field(RowField::PlanetID)))};
    const auto oneWay = raidOneWaySeconds(origin, target, flight);
    if (!oneWay)
        return out;
    const DateTime now = clock.now.addSeconds(std::int64_t{clock.hourOffset} * 3600);
    out.arrival = now.addSeconds(static_cast<std::int64_t>(*oneWay));
    const auto date = reportDate(row.field(RowField::date));
    if (!levels || !date)
        return out;

    out.ageHours = std::max<double>(0, static_cast<double>(out.arrival->toSeconds() - date->toSeconds()) / 3600.0);
    for (int k = 0; k < 3; ++k) {
        const double level = levelOf(*levels, kFirstMineField + k);
        const double perHour = level == 0 ? 0.0 : mineHourlyProduction(k, level, flight.universeSpeed);
        const double capacity = storeCapacity(levelOf(*levels, kFirstStoreField + k));
        double& amount = out.expected[static_cast<std::size_t>(k)];
        const double grown = std::min(amount + perHour * out.ageHours, capacity);
        if (std::isfinite(grown))
            amount = roundHalfEven(std::max(amount, grown));
    }
    out.reported = false;
    return out;
}

LootFigures arrivalLoot(const ArrivalResources& arrival, const Coordinates& origin, const Coordinates& target,
                        const RaidFlight& flight)
{
    return lootFigures(arrival.expected[0], arrival.expected[1], arrival.expected[2], origin, target, flight);
}

} // namespace talvir::browse
