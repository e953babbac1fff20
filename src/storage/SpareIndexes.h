// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Indexes of planet that another index makes spare. Archives made before this version carry, beside the unique
// report key (universe, coordinates, planet name, date), the planet index (the same columns and ID) and the
// coordinate index (universe and coordinates): every save has to write all three at random places, and the
// report key serves every query the two others served. A save drops them, inside its own transaction, where the
// archive holds the report key; an archive without it (one whose copies were never removed) keeps them until
// "Удалить повторы докладов" builds the key. Indexes are told apart by their columns, never by name alone.
//
//   hasReportKey(db)          // a unique index over exactly the report key's columns, on the whole table
//   dropSpareIndexes(db)      // {"planet_uni_planet", "planet_uni_coordinates"} on such an archive, {} on a new one
#include "storage/Connection.h"

#include <optional>
#include <string>
#include <vector>

namespace talvir::storage {

// The program's coordinate index, which archives made before this version carry.
inline constexpr const char* kCoordinateIndexName = "planet_uni_coordinates";

// Whether planet has a unique index, over the whole table, whose columns are those of kReportKeyIndexSql in
// that order, ascending, with the default collation: what keeps two copies of one report out of the archive.
bool hasReportKey(Connection& db);
// The name of that index, whatever it is called; nullopt without one.
std::optional<std::string> reportKeyIndex(Connection& db);

// Drops the planet index and the coordinate index where they are spare: the planet index only where the report
// key exists and its columns are the key's (and ID), the coordinate index only where the report key exists and
// another index that stays begins with its columns. Runs inside the caller's write transaction, so a save that
// fails keeps them. Returns the names dropped.
std::vector<std::string> dropSpareIndexes(Connection& db);

} // namespace talvir::storage
