// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row as the report list loads it, for tests of what is shown of one report: every number "0", planet
// Колония at [1:2:3] of player Икс, the date as the list shows it, the distance 3650 in slot 78. Tests set
// the fields they are about on top of it.
//
//   RowCopy row = test::reportRow();   row[14] = "10";   // ten small transports
#include "common/RowCopy.h"

namespace talvir::test {

inline RowCopy reportRow()
{
    RowCopy row;
    for (auto& f : row)
        f = "0";
    row[0] = "17";
    row[1] = "1";
    row[2] = "2";
    row[3] = "3";
    row[4] = "False";
    row[5] = "05.12.2009 10:11:12";
    row[6] = "Икс";
    row[7] = "--";
    row[8] = "--";
    row[9] = "Колония";
    row[78] = "3650";
    return row;
}

} // namespace talvir::test
