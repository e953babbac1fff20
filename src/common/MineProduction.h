// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a planet's mines produce and its stores hold, by building level: the detail tab's production grid
// "Производство ресурсов" and the resources a raid expects on arrival both count with these, so the two never
// disagree. Mine 0 is metal, 1 crystal, 2 deuterium.
//
// Per hour nearest(base(L)) × S (halves to even) on a universe of speed S:
//   metal 30 × L × 1.1^L + 20, crystal 20 × L × 1.1^L + 10, deuterium 10 × L × 1.1^L × 1.16
//   mineHourlyProduction(0, 10, 1) == 798            mineHourlyProduction(2, 1, 2) == 26
// A store of level L holds 5000 × ⌊2.5 × e^(20 × L / 33)⌋:
//   storeCapacity(0) == 10000, storeCapacity(1) == 20000, storeCapacity(3) == 75000
#include "common/Numbers.h"

#include <cmath>

namespace talvir {

inline double mineBaseProduction(int mine, double level)
{
    const double grown = level * std::pow(1.1, level);
    switch (mine) {
    case 0:
        return 30.0 * grown + 20.0;
    case 1:
        return 20.0 * grown + 10.0;
    default:
        return 10.0 * grown * 1.16;
    }
}

inline double mineHourlyProduction(int mine, double level, double universeSpeed)
{
    return roundHalfEven(mineBaseProduction(mine, level)) * universeSpeed;
}

inline double storeCapacity(double level)
{
    return 5000.0 * std::floor(2.5 * std::exp(20.0 * level / 33.0));
}

} // namespace talvir
