// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The index of the reports of one planet over time: universe, coordinates, planet name, date, ID. It serves
// "Только последние" (is there a newer report of this planet?), the previous report of a planet that the list's
// ▲/▼ compare with, and the planet history. The unique report key (SpareIndexes.h) serves them as well: new
// archives have only the key, and saves drop this index where the key exists. An archive without the key gets it
// the first time "Только последние" runs (ensurePlanetIndex), and until then those queries are right but slower.
//
//   ensurePlanetIndex(path) == true    // the index or the report key is there now (the index made if both missed)
//   ensurePlanetIndex(readOnlyCopy)    // false when it is missing and cannot be made; nothing else changes
#include "storage/Connection.h"

#include <filesystem>

namespace talvir::storage {

inline constexpr const char* kPlanetIndexName = "planet_uni_planet";
inline constexpr const char* kPlanetIndexSql = "CREATE INDEX IF NOT EXISTS planet_uni_planet ON planet"
                                               " (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, ID)";

bool hasPlanetIndex(Connection& db);
// Makes the index on an existing archive when it lacks it; false when it is missing and could not be made.
bool ensurePlanetIndex(const std::filesystem::path& file);

} // namespace talvir::storage
