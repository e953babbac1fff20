// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a raid on a reported planet would bring: the loot, the large transports that carry it and the loot per
// hour of their round trip from an own planet, for the columns "Добыча", "Б. тр." and "Добыча/ч" of the report
// list and the marked list, the sort key "По добыче в час" and talvir-cli query.
//
// Loot is half of the planet's metal, crystal and deuterium (whole parts), the share a raid carries away as the
// calculator's "Не вывезено" counts it, without fuel. The transports are as many large transports as the loot
// fills, 25000 each, rounded up. The hours are the round trip of that fleet at 100 % from the own planet, by
// the distance the list shows (common/Distance.h) and the calculator's flight-time arithmetic
// (common/FlightTime.h) with the universe's stored speed and combustion level; the figure is a whole number,
// "--" when there is no loot or no time (a universe speed that is not a whole number of 1 or more, a drive
// level outside 0..1000, as the calculator refuses them).
//
//   RaidFlight flight = readRaid({"1", "0", "0", "0"});               // speed 1, all drives at level 0
//   auto f = lootFigures(100000, 50000, 0, {1, 100, 5}, {1, 90, 5}, flight);   // distance 3650
//   f.loot == 75000, f.transports == 3, round trip 2 × 7731 s: *f.perHour == 75000 / (15462 / 3600.0)
//   lootCells(f) == {"7 + [4]", "3", "1 + [4]"}                      // 17462 per hour
//   originCoordinates("От [1:100:5] Родина") == {1, 100, 5}
#include "common/RowCopy.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvir::browse {

// The universe's speed and drive levels as the archive keeps them for it (texts); what is typed on the universe
// tab counts only once it is saved.
struct RaidSetting
{
    std::string speed, combustion, impulse, hyperspace;
    bool operator==(const RaidSetting&) const = default;
};

// The setting as the flight arithmetic takes it; !usable when the calculator would refuse it.
struct RaidFlight
{
    bool usable = false;
    double universeSpeed = 1;
    int combustion = 0;
};
RaidFlight readRaid(const RaidSetting& setting);

using Coordinates = std::array<std::int64_t, 3>; // galaxy, system, position

struct LootFigures
{
    double loot = 0;               // (metal + crystal + deuterium) / 2
    std::int64_t transports = 0;   // large transports for the loot, 0 without loot
    std::optional<double> perHour; // loot per hour of the round trip; nullopt: "--"
};

LootFigures lootFigures(double metal, double crystal, double deuterium, const Coordinates& origin,
                        const Coordinates& target, const RaidFlight& flight);
// The same from the texts of a row (fields 10, 11, 12): a text that is no number counts 0.
LootFigures lootFigures(std::string_view metal, std::string_view crystal, std::string_view deuterium,
                        const Coordinates& origin, const Coordinates& target, const RaidFlight& flight);

// The one-way flight in seconds of the raid's large transports at 100 % from `origin` to `target` (the time
// the loot per hour counts twice); nullopt when the setting is not usable or the time is no positive number.
std::optional<double> raidOneWaySeconds(const Coordinates& origin, const Coordinates& target, const RaidFlight& flight);

// The three cells as the lists show them: loot and loot per hour as whole numbers in the compact form.
struct LootCells
{
    std::string loot, transports, perHour;
    bool operator==(const LootCells&) const = default;
};
LootCells lootCells(const LootFigures& figures);
// The same with full whole numbers, as the command line, the export and Ctrl+C give every value.
LootCells fullLootCells(const LootFigures& figures);

// The sort key of "По добыче в час": the whole number the cell shows, -1 for "--" (below every figure).
std::int64_t profitKey(const LootFigures& figures);

// The cells of a marked entry: its row's coordinates and resources, flown from the planet of its origin text
// ("От [1:100:5] Родина"); an origin without coordinates flies no time ("--").
LootCells entryLootCells(const RowCopy& row, std::string_view originText, const RaidFlight& flight);
LootFigures entryLootFigures(const RowCopy& row, std::string_view originText, const RaidFlight& flight);

// The coordinates of an own-planet text "[1:100:5] Родина", also behind "От " as the marked list writes it;
// nullopt when the text holds none that read as 16-bit whole numbers.
std::optional<Coordinates> originCoordinates(std::string_view text);

} // namespace talvir::browse
