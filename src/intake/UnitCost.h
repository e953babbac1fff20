// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one ship or defence unit costs (fields 14 to 35), and the two values computed from a report's
// counts: the fleet value (fields 14..27) and the defence value (fields 28..35; the missiles 36 and 37
// carry no cost). Worked in double precision and written as plain decimal text.
//
//   10 × field 14 and 2 × field 19: AssaultPower == "160000"  (10 × 4000 + 2 × 60000)
//   1000 × field 26 (DeathStar):    AssaultPower == "10000000000"
#include "intake/ReportRecord.h"

#include <optional>
#include <string>

namespace talvir::intake {

struct UnitCost
{
    double metal, crystal, deuterium;
    double total() const { return metal + crystal + deuterium; }
};

// The cost of one unit of field 14..35; nullopt for every other field.
std::optional<UnitCost> unitCost(int field);

std::string AssaultPower(const ReportRecord& record);
std::string DefencePower(const ReportRecord& record);

} // namespace talvir::intake
