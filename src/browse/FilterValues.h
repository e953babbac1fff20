// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value list of the filter box: the distinct players, marks or alliances of the universe's reports,
// in Russian alphabetical order.
//
//   filterValues(db, FilterKind::Players, "3") == {"Анна", "борис", "Вера"}   // nullopt for FilterKind::None
//   filterValues(serverReports, FilterKind::Players, "3")                     // the alliance archive's players
#include "browse/QueryChoices.h"
#include "storage/ReportArchive.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvir::browse {

// The filter value list for players, marks or alliances; nullopt for FilterKind::None or none chosen.
std::optional<std::vector<std::string>> filterValues(const std::filesystem::path& db,
                                                     std::optional<FilterKind> filterKind, const std::string& universe);
std::optional<std::vector<std::string>> filterValues(const storage::ReportArchive& reports,
                                                     std::optional<FilterKind> filterKind, const std::string& universe);

} // namespace talvir::browse
