// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flight calculator of the tab "Транспорт" (`polet`): from the texts of its input fields, its thirteen ship
// count fields and the universe speed to everything the tab shows after "Расчитать". The window copies the
// texts in and the result out; nothing here keeps state between runs.
//
// Every field reads as a decimal number with a point or a comma ("1,5" and "1.5" alike, blanks around it and a
// sign allowed); an empty or unreadable field becomes "0". Coordinates and resources count by their whole part
// (towards minus infinity), engine levels go to the nearest whole number, ship counts keep their fraction.
// Results print as plain decimal text with all their digits, a fraction after a decimal comma.
//
//   CalculatorInputs in;                       // all "0": own and target planet 0:0:0, distance 5
//   ShipCounts ships;  ships[0] = "1";         // one small transport, the others "0"
//   FlightResult r = calculateFlight(in, ships, "1");
//   r.distance == "5", r.total == "0"
//   r.cells[0] == {"0:06:00", "0:12:00", "1", "4999", "-4999"}    // row 0 is "100%"; left behind 0 / 2 - 4999
//   r.cells[9][kThere] == "0:58:30"                                // row 9 is "10%"
//   r.colours[0] == {Green, Green, Green, Green, Yellow}
//   r.ships[1] == ""                           // zero counts are emptied at the end
//
// A universe speed that is not a whole number of 1 or more, or an engine level outside 0..1000, leaves the
// rows in the no-fleet form ("--:--:--" and "--", all yellow) and says why in `problem`; the distance, the
// total and the emptied counts are still given. A row whose time times the universe speed is exactly 10 has
// no fuel formula (it would divide by zero): it shows its two times and "--" in the three cells that need the
// fuel (deuterium, free capacity, left behind), all five yellow.
#include "fleet/CalculatorInputs.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace talvir::fleet {

inline constexpr std::size_t kShipTypes = 13;  // index order of the fleet frame, small transport first
inline constexpr std::size_t kSpeedSteps = 10; // rows "100%" down to "10%"
inline constexpr std::size_t kResultColumns = 5;
inline constexpr std::size_t kProbe = 7; // the espionage probe: no cargo, its own fuel

// Columns of the result grid, left to right as the tab shows them.
enum ResultColumn : std::size_t { kThere = 0, kBack = 1, kFuel = 2, kCapacity = 3, kLeftBehind = 4 };

// None: the cell keeps the colour it had before this run.
enum class CellColour { None, Red, Green, Yellow };

using ShipCounts = std::array<std::string, kShipTypes>; // the texts of the count fields, each "0" unless typed

struct FlightResult
{
    CalculatorInputs inputs; // the twelve input texts after repair
    ShipCounts ships;        // the count texts after repair, zero counts emptied
    std::string distance;    // under "Расстояние"
    std::string total;       // under "Всего"
    std::array<std::array<std::string, kResultColumns>, kSpeedSteps> cells;
    std::array<std::array<CellColour, kResultColumns>, kSpeedSteps> colours;
    std::string problem;  // why the rows show no flight (Russian, one line per wrong input); empty when none
    bool noShips = false; // every count was "0" (or empty): the rows show the no-fleet form
};

// `polet`: runs the whole calculation of "Расчитать". Never throws on any input text.
FlightResult calculateFlight(const CalculatorInputs& inputs, const ShipCounts& ships, std::string_view universeSpeed);
inline constexpr auto& polet = calculateFlight;

// The label of row `row` (0..9) in every "Скорость" column: "100%", "90%", ... "10%".
std::string speedLabel(std::size_t row);

} // namespace talvir::fleet
