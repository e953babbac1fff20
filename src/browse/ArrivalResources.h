// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resources a raid finds when it lands ("К прилёту"): a report's metal, crystal and deuterium are as old as
// the report, and the planet's mines keep producing until its stores are full. Per resource
//   now      = the clock + the hour offset (either sign), the server's time the reports carry;
//   arrival  = now + the one-way flight of large transports at 100 % from the own planet (raidOneWaySeconds,
//              the loot per hour's own flight);
//   age      = hours with their fraction from the report's date to the arrival, 0 for a report dated later;
//   expected = max(reported, min(reported + production per hour × age, store capacity)), halves to even,
// with the detail tab's hourly production of the mine level (0 for level 0) and the store capacity of
// fields 49..51 (common/MineProduction.h). The levels come from the report when it holds its buildings, else
// from the older report given for them; with buildings known from neither the reported resources stay.
//
//   row: metal 1000, metal mine 10, metal store 1, date 24.12.2026 12:00:00, buildings held, speed 1
//   clock 24.12.2026 14:00:00, offset -1, flight 3600 s  ->  arrival 24.12.2026 14:00:00, age 2 h
//   arrivalResources(row, nullptr, {clock, -1}, own, flight).expected[0] == 1000 + 2 × 798 == 2596
#include "browse/RaidFigures.h"
#include "browse/ResultColumns.h"
#include "common/DateTime.h"
#include "common/RowCopy.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace talvir::browse {

// The computer's clock (or the command line's --now) and the hour offset of the settings.
struct ArrivalClock
{
    DateTime now;
    int hourOffset = 0;
};

struct ArrivalResources
{
    std::array<double, 3> expected{}; // metal, crystal, deuterium on arrival (whole numbers)
    // No buildings were known, no flight could be flown or the report's date does not read: `expected`
    // holds the reported resources (their whole parts).
    bool reported = false;
    bool buildingsKnown = false;     // the levels came from the report or the older one
    std::optional<DateTime> arrival; // when the raid lands; none without a usable flight
    double ageHours = 0;
};

// What the arithmetic needs of one planet, for a pass over many rows that reads no whole row.
struct ArrivalPlanet
{
    std::array<double, 3> reported{};            // metal, crystal, deuterium as reported (whole parts)
    std::optional<std::array<double, 6>> levels; // mines 41..43 and stores 49..51; none: buildings unknown
    std::optional<DateTime> date;                // the report's date; none when it does not read
    Coordinates target{};
};
ArrivalResources arrivalResources(const ArrivalPlanet& planet, const ArrivalClock& clock, const Coordinates& origin,
                                  const RaidFlight& flight);
// The profit order's key of the planet on arrival, profitKey(arrivalLoot(arrivalResources(...))) without the
// figures the order does not need: the flight is flown once and `nowSeconds` (the clock + the hour offset, as
// DateTime::toSeconds) is taken once for the whole pass.
std::int64_t arrivalProfitKey(const ArrivalPlanet& planet, std::int64_t nowSeconds, const Coordinates& origin,
                              const RaidFlight& flight);
// The clock + the hour offset, as seconds.
std::int64_t arrivalNowSeconds(const ArrivalClock& clock);

// `older`: the newest older report of the same planet that holds its buildings (nullptr: none); it is used
// only when `row` itself lacks its buildings section.
ArrivalResources arrivalResources(const RowFields& row, const RowFields* older, const ArrivalClock& clock,
                                  const Coordinates& origin, const RaidFlight& flight);
// A report date as a list row or the archive holds it (DD.MM.YYYY HH:MM:SS or YYYY-MM-DD HH:MM:SS).
std::optional<DateTime> reportDate(std::string_view text);

// The "История планеты" chart's expected amounts: from the date of the newest of a planet's reports (oldest
// first, as planetReportsOf gives them) to `now` (the clock + the hour offset), per resource metal, crystal,
// deuterium the points where its line bends: the report's date (the reported amount), the moment the store
// fills when that comes before `now`, and `now`, each by the arithmetic above with the age from the report's
// date. The buildings come from the newest report or the newest earlier one that holds them; with none, a
// speed that is not a number above 0, no date or a `now` not after it the lines are empty.
//
//   newest: metal 1000, metal mine 10, metal store 0 (capacity 10000), 24.12.2026 12:00:00, speed "1"
//   expectedSinceNewest(reports, 25.12.2026 00:00:00, "1")[0] == {{12:00, 1000}, {23:16:42, 10000}, {00:00, 10000}}
struct ExpectedPoint
{
    std::int64_t seconds; // DateTime::toSeconds()
    double amount;
};
using ExpectedLines = std::array<std::vector<ExpectedPoint>, 3>;
ExpectedLines expectedSinceNewest(const std::vector<RowCopy>& reports, const DateTime& now, std::string_view speed);

// The loot figures of the row on arrival: lootFigures over the expected resources.
LootFigures arrivalLoot(const ArrivalResources& arrival, const Coordinates& origin, const Coordinates& target,
                        const RaidFlight& flight);

} // namespace talvir::browse
