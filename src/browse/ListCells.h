// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a cell of the report list and of the marked list shows, and its tooltip, by one rule for both lists.
//
// A report whose probe did not see the fleet or the defence stores 0 there, and "0" would read as
// "undefended". The record keeps which sections it held (fields 74..77), so those cells show "?", and the
// loot per hour of such a report gets " ?": the loot is known, the risk is not. The stored numbers stay as
// they are (a sort by fleet puts "?" among the zeros), and the command line prints them.
//
//   Sections s = sectionsOf(row);          // fields 74..77 "1", "0", "1", "0": s.fleet, s.buildings
//   sectionLetters(s) == "fb"              // "-" for none; the column "Разделы"
//   fieldCell(57, row).text == "?",  .tip == "Оборона не видна в докладе"
//   fieldCell(56, row, &up).text == "2 + [4] ▲",  .tip == "25000\nВ предыдущем докладе (08.10.2026 08:00:00): 1000"
//   lootCell(2, cells, full, s).text == "3 + [6] ?",  .tip == "3 040 541\nДобыча известна, риск неизвестен: оборона …"
//   fieldCell(10, row, nullptr, NumberForm::Full).text == "368 769 779", .tip == ""   ("Просмотр" > "Полные числа")
//
// A fleet or defence the report lacks but an older report of the planet holds (OlderSections.h) shows that
// value, greyed, after "≈ ", and says where it comes from; only a section known from no report stays "?":
//   fieldCell(56, row, nullptr, NumberForm::Compact, &filled) == {"≈ 1 + [5]",
//       "150 000\nИз доклада от 24.12.2026 18:03:00 (6 ч раньше)", true}
//
// Full numbers, in a tooltip or in a cell, are grouped by threes with U+202F (narrow no-break space):
// "25 000" is "25\u202F000". The export, Ctrl+C and the command line keep the plain digits.
#include "browse/OlderSections.h"
#include "browse/PlanetChanges.h"
#include "browse/RaidFigures.h"
#include "browse/ResultColumns.h"

#include <string>
#include <string_view>

namespace talvir::browse {

// The sections a report held beyond its resources.
struct Sections
{
    bool fleet = false, defence = false, buildings = false, research = false;
    bool operator==(const Sections&) const = default;
};

// A section flag as stored: held when it reads as a number other than 0 ("1"); anything else is not held.
bool sectionHeld(std::string_view flag);
Sections sectionsOf(const RowFields& row);
// The sections known for the row: its own, and those an older report fills in.
Sections knownSections(const RowFields& row, const FilledSections* filled);
// "Из доклада от 24.12.2026 18:03:00 (6 ч раньше)": the tooltip line of a value from an older report, with the
// whole hours from its date to the row's own.
std::string olderReportLine(std::string_view rowDate, std::string_view olderDate);
// f fleet, d defence, b buildings, t research, in that order ("fd"); "-" when the report held none of them.
std::string sectionLetters(const Sections& sections);

// How the number cells (the six report numbers and the three loot columns) are written: in the compact form
// ("2 + [4]", the full number in the tooltip) or in full, grouped ("25 000").
enum class NumberForm { Compact, Full };

// What one tooltip of a list cell is made of. Each member is one line, left out when empty (or null), and
// the lines always come in this order: the full number, where the value comes from, the change, the note on
// the loot. A line a later version adds takes its place in this order here, in cellTip alone.
struct TipFacts
{
    std::string_view shown = {};  // the cell's value as shown (compact, without a change arrow)
    std::string_view full = {};   // the same in full, plain digits; a line of its own, grouped, when the cell
                                  // shows it otherwise (compact), neither as it stands nor grouped
    std::string_view source = {}; // where the value comes from: "Флот не виден в докладе"
    const Change* change = nullptr;
    std::string_view lootNote = {};
};
// The tooltip: the lines joined by "\n"; "" when there is none.
std::string cellTip(const TipFacts& facts);

struct ListCell
{
    std::string text;
    std::string tip;
    bool older = false; // the value comes from an older report: the lists show it grey
    bool operator==(const ListCell&) const = default;
};

// The cell of report field `field` (1..78) of a row: the moon mark of field 4, the compact form of the six
// numbers, "?" for a fleet or defence the report did not see, any other field as it stands; a change
// (Up or Down) adds its arrow and its line, for a known value only.
// In NumberForm::Full the six numbers are written in full, grouped. With `filled`, a fleet or defence the
// report lacks comes from the older report that holds it, "≈ " before it and no change arrow.
ListCell fieldCell(int field, const RowFields& row, const Change* change = nullptr,
                   NumberForm form = NumberForm::Compact, const FilledSections* filled = nullptr);
// Loot column k (0 "Добыча", 1 "Б. тр.", 2 "Добыча/ч") from the compact cells the list shows and the full
// ones; the loot per hour of a report whose fleet or defence is not known (`sections`: knownSections) gets
// " ?" and the note.
// In NumberForm::Full the cell is the full one, grouped.
// `source`: a line on where the figures come from ("Без построек: добыча по докладу"), after the full number.
ListCell lootCell(int k, const LootCells& shown, const LootCells& full, const Sections& sections,
                  NumberForm form = NumberForm::Compact, std::string_view source = {});

// The loot cells' line for a raid counted on arrival whose planet's buildings no report holds.
inline constexpr std::string_view kReportedLootLine = "Без построек: добыча по докладу";

} // namespace talvir::browse
