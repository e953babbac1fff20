#pragma once
// A full copy of one loaded report row, taken when the user acts on it (the marked list, the detail view):
// field 0 is the report's ID, 1..77 the record fields as text, 78 the distance from the own planet the
// row was loaded for.
//
//   RowCopy row = rows.copyRow(3);   row[1] == "1" (galaxy), row[9] == "Колония", row[78] == "3650"
#include <array>
#include <string>

namespace talvir {

inline constexpr int kRowFieldCount = 79;
using RowCopy = std::array<std::string, kRowFieldCount>;

} // namespace talvir
