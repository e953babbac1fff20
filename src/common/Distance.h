#pragma once
// Distance between an own planet (g, s, p) and a report planet (G, S, P), as the report query filters
// and the report list shows it. The absolute value is taken of the whole term, so a step down is shorter
// than a step up: one system up is 2795, one system down 2605; 30 systems down is |-2850 + 2700| = 150.
#include <cstdint>

namespace talvir {

constexpr std::int64_t reportDistance(std::int64_t ownGalaxy, std::int64_t ownSystem, std::int64_t ownPosition,
                                      std::int64_t galaxy, std::int64_t system, std::int64_t position)
{
    auto abs = [](std::int64_t v) { return v < 0 ? -v : v; };
    if (galaxy != ownGalaxy)
        return abs((galaxy - ownGalaxy) * 20000);
    if (system != ownSystem)
        return abs((system - ownSystem) * 5 * 19 + 2700);
    if (position != ownPosition)
        return abs((position - ownPosition) * 5 + 1000);
    return 5;
}

} // namespace talvir
