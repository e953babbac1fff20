// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve input texts of the flight calculator's frame "Свои параметры", as typed or handed over from a
// report's detail view. Every value is the field's text as it stands; the calculator reads and repairs them.
//
//   CalculatorInputs in;  in.ownGalaxy = "1"; in.ownSystem = "100"; in.ownPosition = "5";
//   in.targetGalaxy = "1"; in.targetSystem = "90"; in.targetPosition = "5";   // distance 3650
#include <string>

namespace talvir::fleet {

struct CalculatorInputs
{
    std::string ownGalaxy = "0", ownSystem = "0", ownPosition = "0";          // Text2, Text6, Text8 ("От")
    std::string targetGalaxy = "0", targetSystem = "0", targetPosition = "0"; // Text3, Text7, Text9 ("До")
    std::string combustion = "0", impulse = "0", hyperspace = "0";            // Text10, Text11, Text12
    std::string metal = "0", crystal = "0", deuterium = "0";                  // Text13, Text14, Text15
    bool operator==(const CalculatorInputs&) const = default;
};

// The three lines of the frame "Переданные данные": "От своей планеты:", "До планеты:", "Игрока:".
struct HandoverLines
{
    std::string fromPlanet, toPlanet, player;
    bool operator==(const HandoverLines&) const = default;
};

} // namespace talvir::fleet
