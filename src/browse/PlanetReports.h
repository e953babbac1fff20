#pragma once
// Every stored report of one planet of a universe, oldest first (by date, then ID), as the list reads a row:
// the 79 texts of a row, slot 78 empty (no distance is measured here). Without a name every planet name at the
// coordinates is taken (a planet and its moon).
//
//   auto rows = planetReports(db, 3, {1, 100, 5}, std::string("Колония"));   // rows[0][5] the oldest date
#include "browse/RaidFigures.h"
#include "common/RowCopy.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvir::browse {

// Throws storage::Error when the archive cannot be read.
std::vector<RowCopy> planetReports(const std::filesystem::path& db, std::int64_t uni, const Coordinates& planet,
                                   const std::optional<std::string>& name);

} // namespace talvir::browse
