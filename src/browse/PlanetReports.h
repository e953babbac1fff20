// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every stored report of one planet of a universe, oldest first (by date, then ID), as the list reads a row:
// the 79 texts of a row, slot 78 empty (no distance is measured here). Without a name every planet name at the
// coordinates is taken (a planet and its moon). The local archive and the alliance archive give the same rows
// for the same stored reports.
//
//   auto rows = planetReports(db, 3, {1, 100, 5}, std::string("Колония"));   // rows[0][5] the oldest date
//   auto same = planetReports(server, 3, {1, 100, 5}, std::string("Колония"));
#include "browse/RaidFigures.h"
#include "common/RowCopy.h"
#include "storage/ServerConnection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvir::browse {

// Throws storage::Error when the archive cannot be read.
std::vector<RowCopy> planetReports(const std::filesystem::path& db, std::int64_t uni, const Coordinates& planet,
                                   const std::optional<std::string>& name);
// The same from the alliance archive. Throws storage::ServerError.
std::vector<RowCopy> planetReports(storage::ServerConnection& server, std::int64_t uni, const Coordinates& planet,
                                   const std::optional<std::string>& name);

// The reports of the planet of a list row (its coordinates, fields 1..3, and name, field 9) in the universe whose
// number is the text `universe`; empty when the row's coordinates or the number do not read.
std::vector<RowCopy> planetReportsOf(const std::filesystem::path& db, std::string_view universe, const RowCopy& row);
std::vector<RowCopy> planetReportsOf(storage::ServerConnection& server, std::string_view universe, const RowCopy& row);

// "[1:100:5] Колония": how the history names the planet of a row.
std::string planetTitle(const RowCopy& row);

} // namespace talvir::browse
