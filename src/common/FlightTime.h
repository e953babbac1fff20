// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flight calculator's arithmetic of flight time, shared by the calculator of the tab "Транспорт" and by
// the loot figures of the report list, so a raid's hours in the list are the hours the calculator shows for
// the same fleet. The distance d is the one of common/Distance.h, which the list shows as well.
//
// One-way time in seconds at speed step k (1..10, 10 is 100 %) of a fleet of speed v on universe speed S:
//   nearest((35000 / k × √(10 × d / v) + 10) / S), halves to even:
//   oneWaySeconds(5, 5000, 10, 1) == 360 (one small transport to its own planet at 100 %)
// A ship's speed with its engine's bonus in percent: shipSpeed(7500, 60) == 12000 (large transport, level 6).
#include "common/Numbers.h"

#include <cmath>

namespace talvir {

inline constexpr double kLargeTransportBaseSpeed = 7500; // combustion engine: 10 % bonus per level
inline constexpr double kLargeTransportCapacity = 25000;

inline double shipSpeed(double baseSpeed, int bonusPercent)
{
    return (bonusPercent / 100.0 + 1) * baseSpeed;
}

inline double oneWaySeconds(double distance, double fleetSpeed, int step, double universeSpeed)
{
    return roundHalfEven((35000.0 / step * std::sqrt(10 * distance / fleetSpeed) + 10) / universeSpeed);
}

} // namespace talvir
