// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How one planet changed over its stored reports (oldest first, as browse::planetReports gives them): the
// resources, fleet and defence values of each report, the growth of each resource per hour since the previous
// report of the same planet name, and beside it the production per hour that the mine levels of that previous
// report give (the detail view's formulas), so a raid (growth far below production, or negative) or a mine
// upgrade (production stepping up) shows.
//
//   reports: "Колония" 01.02.2026 10:00:00 metal 1000 (metal mine 10), 01.02.2026 12:00:00 metal 2600
//   auto h = planetHistory(reports, "1");
//   h.points[0].growth[0] == nullopt                  // the first report has no previous one
//   *h.points[1].growth[0] == 800                     // (2600 - 1000) / 2 hours
//   *h.points[1].production[0] == 798                 // metal mine 10 on speed 1
//   growthText(h.points[1].growth[0]) == "800"
// A report dated like its previous one (no time between) has no growth; a date that does not read counts as
// no date and gives neither growth nor a time point (seconds nullopt). A report whose probe did not see the
// fleet or the defence (its flag, field 74 or 75, not a number other than 0) stores 0 there, which would read
// as "none": that value is not known (nullopt), and the hover text says "флот ?" / "оборона ?".
#include "common/RowCopy.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::fleet {

struct HistoryPoint
{
    std::int64_t id = 0;
    std::string name;                    // planet name (field 9)
    std::string date;                    // as the list writes it, DD.MM.YYYY HH:MM:SS
    std::optional<std::int64_t> seconds; // the date as seconds since 1970 (the chart's time axis)
    double metal = 0, crystal = 0, deuterium = 0;
    std::optional<double> fleet, defence;            // nullopt when the report did not see that section
    std::optional<double> hours;                     // since the previous report of the same name
    std::array<std::optional<double>, 3> growth;     // metal, crystal, deuterium per hour since then
    std::array<std::optional<double>, 3> production; // per hour from the mine levels of the previous report
};

struct PlanetHistory
{
    std::vector<HistoryPoint> points; // in the order of the reports
};

PlanetHistory planetHistory(const std::vector<RowCopy>& reports, std::string_view universeSpeed);

// A figure per hour as a whole number (halves to even), "--" when there is none.
std::string growthText(const std::optional<double>& perHour);

// The point of `history` dated nearest to `seconds` (the report a pointer over the chart stands at); -1 when no
// point has a date.
int nearestPoint(const PlanetHistory& history, std::int64_t seconds);

// What hovering a point shows: "01.02.2026 12:00:00 Колония: металл 2600, кристалл 900, дейтерий 150,
// флот 5000, оборона 300"; "флот ?" for a fleet the report did not see, "оборона ?" the same.
std::string pointText(const HistoryPoint& point);

} // namespace talvir::fleet
