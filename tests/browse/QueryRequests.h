// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The request and context the query tests start from: every report of universe 3, all times, no filter,
// ordered by time, from the first own planet, with the clock at 15.06.2026 12:00:00. A test changes the one
// choice it is about.
//
//   QueryRequest c = plainRequest(SortDirection::Descending, "[1:150:7] Родина");  c.sortKey = SortKey::Metal;
//   QueryContext x = plainContext({{"1", "150", "7", "Родина"}});
//   resultIds(out.result) == {3, 1, 2}      // the IDs of a result in its order
#include "browse/QueryBuilder.h"
#include "browse/ResultIndex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvir::test {

inline const DateTime kQueryNow = *DateTime::make(2026, 6, 15, 12, 0, 0);

inline browse::QueryRequest plainRequest(browse::SortDirection direction, std::string ownPlanetText)
{
    browse::QueryRequest c;
    c.selectionMode = browse::Selection::All;
    c.selectionAmount = "20001";
    c.timeMode = browse::TimeWindow::All;
    c.timeAmount = "1";
    c.filterKind = browse::FilterKind::None;
    c.sortKey = browse::SortKey::Time;
    c.sortDirection = direction;
    c.ownPlanetText = std::move(ownPlanetText);
    c.ownPlanetIndex = 0;
    return c;
}

inline browse::QueryContext plainContext(std::vector<storage::OwnPlanetRow> ownPlanets, std::int16_t hourOffset = 0)
{
    browse::QueryContext x;
    x.ownPlanets = std::move(ownPlanets);
    x.universe = "3";
    x.hourOffset = hourOffset;
    x.now = kQueryNow;
    return x;
}

inline std::vector<std::int64_t> resultIds(const browse::ResultIndex& r)
{
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < r.size(); ++i)
        out.push_back(r.id(i));
    return out;
}

} // namespace talvir::test
