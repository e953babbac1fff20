// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full copy of one loaded report row, taken when the user acts on it (the marked list, the detail view):
// field 0 is the report's ID, 1..77 the record fields as text, 78 the distance from the own planet the
// row was loaded for.
//
//   RowCopy row = rows.copyRow(3);   row[RowField::GalaxyID] == "1", row[RowField::PlanetName] == "Колония",
//                                    row[RowField::Distance] == "3650"
#include "common/ReportFields.h"

#include <array>
#include <string>

namespace talvir {

inline constexpr int kRowFieldCount = 79;
using RowCopy = std::array<std::string, kRowFieldCount>;

// The positions of a RowCopy by name: ID, the record fields at their own numbers under the column names of
// table `planet` (GalaxyID == 1 ... HasResearch == 77), and the distance.
//
//   row[RowField::Metal], row[RowField::nic], row[RowField::Distance]
namespace RowField {
enum : int {
    ID = 0, // then the record fields 1..77 at their own numbers
#define TALVIR_ROW_FIELD(name) name,
    TALVIR_REPORT_FIELDS(TALVIR_ROW_FIELD)
#undef TALVIR_ROW_FIELD
        Distance, // the distance from the own planet the row was loaded for
};
} // namespace RowField
static_assert(RowField::Distance == kRowFieldCount - 1 && RowField::HasResearch == 77);

} // namespace talvir
