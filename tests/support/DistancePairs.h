// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Target planets around the own planet 3:112:8, above and below it in galaxy, system and position, with the
// distance the game (and so every figure of the program) gives each: 20000 a galaxy, 2700 + 95 a system,
// 1000 + 5 a position, 5 for the planet itself. The list, its filter and sort, the detail tab and the
// calculator are all checked against this one table.
#include <cstdint>

namespace talvir::test {

struct DistancePair
{
    const char* name;
    std::int64_t galaxy, system, position;
    std::int64_t distance;
};

inline constexpr std::int64_t kPairOwnGalaxy = 3, kPairOwnSystem = 112, kPairOwnPosition = 8;
inline constexpr const char* kPairOwnText = "[3:112:8] Родина";

inline constexpr DistancePair kDistancePairs[] = {
    {"the own planet", 3, 112, 8, 5},
    {"two positions up", 3, 112, 10, 1010},
    {"two positions down", 3, 112, 6, 1010},
    {"seven positions up", 3, 112, 15, 1035},
    {"seven positions down", 3, 112, 1, 1035},
    {"one system up", 3, 113, 8, 2795},
    {"one system down", 3, 111, 1, 2795},
    {"four systems up", 3, 116, 8, 3080},
    {"four systems down, another position", 3, 108, 3, 3080},
    {"31 systems down", 3, 81, 8, 5645},
    {"31 systems up", 3, 143, 8, 5645},
    {"56 systems down", 3, 56, 8, 8020},
    {"one galaxy up", 4, 112, 8, 20000},
    {"one galaxy down", 2, 499, 15, 20000},
    {"two galaxies down, below 1:11:11", 1, 1, 1, 40000},
    {"two galaxies down, above 1:11:11", 1, 13, 1, 40000},
    {"two galaxies up", 5, 1, 1, 40000},
};

} // namespace talvir::test
