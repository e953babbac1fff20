// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Distance between an own planet (g, s, p) and a report planet (G, S, P), as the game counts it for a flight.
// Every distance the program shows, filters by or sorts by is this one: the report query and its SQL
// function, the report list and its sort, the marked list, the detail tab, the flight calculator and the loot
// per hour. The highest differing level decides, and only the size of the step counts, never its direction:
//   another galaxy:  20000 × |G − g|              reportDistance(1, 100, 5, 3, 1, 1) == 40000
//   another system:  2700 + 95 × |S − s|          reportDistance(1, 100, 5, 1, 90, 5) == 3650 (and 1:110:5 alike)
//   another position: 1000 + 5 × |P − p|          reportDistance(1, 100, 5, 1, 100, 3) == 1010
//   the same planet: 5
//
// Coordinates are taken in 64 bits because a stored row may hold any whole number another tool wrote; a
// distance that does not fit 64 bits is the largest 64-bit number, so such a row never overflows a query:
//   reportDistance(1, 100, 5, 9223372036854775807, 1, 1) == 9223372036854775807
#include <cstdint>
#include <limits>

namespace talvir {

namespace distance_detail {

inline constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();

// |a - b| * step + offset, or kFar when any part of it leaves 64 bits.
constexpr std::int64_t term(std::int64_t a, std::int64_t b, std::int64_t step, std::int64_t offset)
{
    std::int64_t v = 0;
    if (__builtin_sub_overflow(a, b, &v) || v == std::numeric_limits<std::int64_t>::min())
        return kFar;
    v = v < 0 ? -v : v;
    if (__builtin_mul_overflow(v, step, &v) || __builtin_add_overflow(v, offset, &v))
        return kFar;
    return v;
}

} // namespace distance_detail

constexpr std::int64_t reportDistance(std::int64_t ownGalaxy, std::int64_t ownSystem, std::int64_t ownPosition,
                                      std::int64_t galaxy, std::int64_t system, std::int64_t position)
{
    using distance_detail::term;
    if (galaxy != ownGalaxy)
        return term(galaxy, ownGalaxy, 20000, 0);
    if (system != ownSystem)
        return term(system, ownSystem, 5 * 19, 2700);
    if (position != ownPosition)
        return term(position, ownPosition, 5, 1000);
    return 5;
}

static_assert(reportDistance(1, 100, 5, 1, 90, 5) == 3650 && reportDistance(1, 90, 5, 1, 100, 5) == 3650);

} // namespace talvir
