// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading report rows of a query statement the way the report list shows them: bindings, the coordinates
// as 16-bit whole numbers, and each column as its list text (the moon flag as "True"/"False", the date
// day first, whole REALs without ".0"). Shared by the loader of whole results and the page reader.
//
//   storage::Statement stmt = prepareQuery(connection, sql, bindings);   // throws storage::Error
//   coordinate(stmt, 1) == 5                           // nullopt for "сто"; 40000 reads as 40000
//   columnText(stmt, 5, 5, spare) == "03.02.2026 04:05:06"   // stored "2026-02-03 04:05:06"
#include "storage/Connection.h"
#include "storage/ServerResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvir::browse::detail {

constexpr int kMoonColumn = 4;
constexpr int kDateColumn = 5;

// `sql` prepared with `values` bound to its parameters 1, 2, …; throws storage::Error when it does not
// prepare, a value does not bind, the SQL names other parameters than those given, or the row has fewer than
// `leastColumns` columns.
storage::Statement prepareQuery(storage::Connection& connection, const std::string& sql,
                                const storage::Bindings& values, int leastColumns = 0);

// A coordinate column as a whole number. The program stores only 16-bit coordinates, but another tool may
// have written any number; such a row is still shown (its distance saturates), so one odd row never makes
// the whole query fail. nullopt when the column holds no number at all.
// `Row` is a local archive's statement or the alliance archive's streamed rows (storage::ServerRows).
template <class Row> std::optional<std::int64_t> coordinate(const Row& stmt, int column);
// The same reading of a coordinate's list text (a marked entry's copy of a row): "5" and "5.0" read as 5.
std::optional<std::int64_t> coordinateText(std::string_view text);

// Column `column` of the current row as the list text of report field `field` (the moon and the date have
// their own forms). The view points into `spare` or into the statement's row and lives until the next step.
template <class Row> std::string_view columnText(const Row& stmt, int column, int field, std::string& spare);

} // namespace talvir::browse::detail
