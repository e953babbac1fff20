#pragma once
// The flight calculator's arithmetic of distance and flight time, shared by the calculator of the tab
// "Транспорт" and by the loot figures of the report list, so a raid's hours in the list are the hours the
// calculator shows for the same fleet.
//
// The calculator's distance takes the absolute value of the coordinate difference only (the list's distance,
// common/Distance.h, takes it of the whole term), the highest differing level decides:
//   calculatorDistance(1, 100, 5, 1, 90, 5) == 3650      calculatorDistance(1, 100, 5, 1, 100, 12) == 1035
// One-way time in seconds at speed step k (1..10, 10 is 100 %) of a fleet of speed v on universe speed S:
//   nearest((35000 / k × √(10 × d / v) + 10) / S), halves to even:
//   oneWaySeconds(5, 5000, 10, 1) == 360 (one small transport to its own planet at 100 %)
// A ship's speed with its engine's bonus in percent: shipSpeed(7500, 60) == 12000 (large transport, level 6).
#include "common/Numbers.h"

#include <cmath>

namespace talvir {

inline constexpr double kLargeTransportBaseSpeed = 7500; // combustion engine: 10 % bonus per level
inline constexpr double kLargeTransportCapacity = 25000;

inline double calculatorDistance(double ownGalaxy, double ownSystem, double ownPosition, double galaxy, double system,
                                 double position)
{
    double d = 5;
    if (position != ownPosition)
        d = std::fabs(position - ownPosition) * 5 + 1000;
    if (system != ownSystem)
        d = std::fabs(system - ownSystem) * 5 * 19 + 2700;
    if (galaxy != ownGalaxy)
        d = std::fabs(galaxy - ownGalaxy) * 20000;
    return d;
}

inline double shipSpeed(double baseSpeed, int bonusPercent)
{
    return (bonusPercent / 100.0 + 1) * baseSpeed;
}

inline double oneWaySeconds(double distance, double fleetSpeed, int step, double universeSpeed)
{
    return roundHalfEven((35000.0 / step * std::sqrt(10 * distance / fleetSpeed) + 10) / universeSpeed);
}

} // namespace talvir
