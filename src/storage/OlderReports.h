// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The newest older report of a stored report's planet that holds a given section: a cheap probe often brings
// only the resources, and an older report of the same planet still tells its fleet, defence, buildings or
// research. The same planet is the same universe, coordinates and planet name, compared byte for byte as the
// report key compares them; older is an earlier report date. Every stored report takes part, whatever a query
// selected. One statement answers many wishes, each a walk down the planet's reports in an index over the report key
// (planet_report_key, or the planet index of an older archive) from the report's date.
//
//   Statement s = prepareOlderReports(db, {{17, 1, 100, 5, "Колония", "2026-12-24 18:03:00", 74},
//                                          {17, 1, 100, 5, "Колония", "2026-12-24 18:03:00", 75}});
//   while (s.step())   s.integer(0): the wish (0, 1), then the older report's columns as SELECT * gives them
//                      (ID, GalaxyID, ..., Uni) from column 1 on; a wish without such a report has no row.
#include "storage/Connection.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvir::storage {

struct OlderReportWish
{
    std::int64_t reportId = 0;                         // the stored report whose planet is meant
    std::int64_t galaxy = 0, system = 0, position = 0; // its coordinates, name and date as the caller shows
    std::string planetName;                            // them: a report that no longer matches them (a marked
    std::string date;     // entry copied from another archive) has no answer; the date as the archive holds it
    int sectionFlag = 74; // the flag field: 74 fleet, 75 defence, 76 buildings, 77 research
};

// A scalar subquery for a column of a query over `planet` (unaliased): the ID of the newest older report of
// the row's planet that holds the section of flag `flag`, NULL when none does (or the row holds it itself).
std::string olderSectionIdColumn(int flag);

// The same for the alliance archive's pass, which streams its rows and cannot ask for the levels on the way:
// `serverOlderBuildingsJoin()` follows "FROM planet" and joins each row that lacks its buildings to the newest
// older report of its planet that holds them; `serverOlderBuildingsColumns()` are the six mine and store levels
// (the row's own or that report's), a flag 1 when either holds them, else 0, and a NULL where the local pass
// reads the older report's ID.
std::string serverOlderBuildingsJoin();
std::string serverOlderBuildingsColumns();

// The mine and store levels (fields 41..43, 49..51) of one stored report, as numbers (a text that is no number
// is 0): prepare once, then read report after report; nullopt for a report not stored. Throws Error when the
// archive cannot be read.
Statement prepareBuildingLevels(Connection& db);
std::optional<std::array<double, 6>> readBuildingLevels(Statement& levels, std::int64_t id);

// At most kOlderWishesPerStatement wishes. Throws Error when the archive cannot be read.
inline constexpr std::size_t kOlderWishesPerStatement = 500;
Statement prepareOlderReports(Connection& db, const std::vector<OlderReportWish>& wishes);
// The values of olderReportsSql(wishes.size()) in their order (for the alliance archive, which binds them itself).
Bindings olderReportBindings(const std::vector<OlderReportWish>& wishes);
// Its text for `count` wishes, eight parameters each in the order of OlderReportWish with the wish's number
// first (for a look at the plan).
std::string olderReportsSql(std::size_t count);

} // namespace talvir::storage
