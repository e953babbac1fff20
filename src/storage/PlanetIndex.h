// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The index of the reports of one planet over time: universe, coordinates, planet name, date (and the ID, which
// every index holds). It serves "Только последние" where the list's own pass does not keep the newest reports
// itself (is there a newer report of this planet?), the previous report of a planet that the list's ▲/▼
// compare with, and the planet history. The unique report key (Schema.h, kReportKeyIndex) is such an index;
// an archive without it (one whose copies were never removed) gets planet_uni_planet the first time
// "Только последние" runs (ensurePlanetIndex), and until then those queries are right but slower.
//
//   ensurePlanetIndex(path) == "planet_report_key"   // the index that serves, planet_uni_planet made if need be
//   ensurePlanetIndex(readOnlyCopy) == std::nullopt  // neither there and none can be made; nothing else changes
#include "storage/Connection.h"

#include <filesystem>
#include <optional>
#include <string>

namespace talvir::storage {

inline constexpr const char* kPlanetIndexName = "planet_uni_planet";
inline constexpr const char* kPlanetIndexSql = "CREATE INDEX IF NOT EXISTS planet_uni_planet ON planet"
                                               " (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, ID)";

bool hasPlanetIndex(Connection& db); // planet_uni_planet itself
// The name of the index that serves each planet's reports: the unique report key where the archive has it, else
// planet_uni_planet, made on an existing archive that has neither; nullopt when it could not be made.
std::optional<std::string> ensurePlanetIndex(const std::filesystem::path& file);

} // namespace talvir::storage
