// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQL function and the collation every connection carries, so report queries can filter and order in SQL:
//
//   SELECT ... WHERE talvir_distance(1, 11, 8, GalaxyID, SolarsystemID, PlanetID) < 20001
//   SELECT nic FROM planet ORDER BY nic COLLATE russian      -- "абв" < "Бвг" < "ёж" < "Жук"
//
// talvir_distance is talvir::reportDistance; any argument that is NULL or not an integer gives NULL.
// The collation is ICU's Russian order at secondary strength: letter case does not count, "ё" follows "е".
#include <string_view>

struct sqlite3;

namespace talvir::storage {

// Registers talvir_distance and COLLATE russian on the connection. Throws Error.
void registerSqlFunctions(sqlite3* db);

// The collation's comparison (<0, 0, >0) on UTF-8 texts, for code that orders outside SQL.
int compareRussian(std::string_view a, std::string_view b);

} // namespace talvir::storage
