// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The detail view of one report (`Peredacha`): everything the tab "Статистика" shows and everything handed to
// the flight calculator, worked out from a copy of the list row, the own planet chosen on the reports tab, the
// universe's stored drive levels and speed (the ones the list's loot per hour uses; what is typed on the
// universe tab counts once it is saved). Nothing is computed by the window. "Расстояние" is the distance the
// list row carries (slot 78), the distance of common/Distance.h.
//
//   row[1..3] = "1","2","3"; row[9] = "Колония"; row[6] = "Икс"; row[5] = "05.12.2009 10:11:12";
//   row[41] = "10"; row[14] = "10"; row[74] = "1"; the other numbers "0"
//   auto d = fillReportDetail(row, OwnPlanet{"1", "100", "5", "Родина"}, {"6", "4", "2"}, "1");
//   d.handover.fromPlanet == "[1:100:5] Родина"     d.handover.toPlanet == "[1:2:3] Колония"
//   d.general[1] == "Планета"                         d.value(12) == "" (a zero shows as an empty cell)
//   d.production[0] == {"798", "9576", "19152"}       d.debris[0] == {"6000", "6000", "12000"}
//   d.sections == {true, false, false, false}         (only the fleet flag is set)
//   d.simText starts "Сырье на Колония [1:2:3] (Игрок 'Икс ') на 05.12.2009 10:11:12\t\tметалла: "
//
// Numbers are plain decimal text: no grouping, no exponent, every digit of a large value.
#include "common/DateTime.h"
#include "common/RowCopy.h"
#include "fleet/CalculatorInputs.h"
#include "fleet/DetailTexts.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace talvir::fleet {

// An own planet of the selected universe, as the universe tab holds it.
struct OwnPlanet
{
    std::string galaxy, system, position, name;
};

// The universe's three drive levels ("Реактивный", "Импульстный", "Гипер" on the universe tab), as stored.
struct DriveLevels
{
    std::string combustion, impulse, hyperspace;
};

struct ReportDetail
{
    CalculatorInputs inputs; // handed to the calculator; the calculation is not run
    HandoverLines handover;  // "От своей планеты:" stays empty without an own planet
    // "Общие данные", in kGeneralCaptions order: date (DD.MM.YYYY HH:MM:SS), type, coordinates, distance, name,
    // nickname, mark, full fleet cost, full defence cost (the last two are the value cells of fields 56, 57).
    std::array<std::string, 9> general;
    // The value cells (`Label52`): cell k = 7..70 shows field k + 3, at values[k - 7]; "0" shows as empty.
    std::array<std::string, kValueCount> values;
    // Frames "Флот", "Оборона", "Постройки", "Исследования" shown (section flags 74..77).
    std::array<bool, 4> sections{};
    // "Теоритическое поле обломков": rows "Флот", "Оборона (ОВО)"; columns metal, crystal, total.
    std::array<std::array<std::string, 3>, 2> debris;
    // "Производство ресурсов": rows metal, crystal, deuterium; columns 1, 12 and 24 hours; a row is empty when
    // its mine level is not a number, all rows when the speed is not a whole number of 1 or more.
    std::array<std::array<std::string, 3>, 3> production;
    bool speedAccepted = false; // the universe speed was a whole number of 1 or more
    std::string simText;        // the report text box `ClipTextBox` (BuildSimText)
    // Per section (fleet, defence, buildings, research): the date (DD.MM.YYYY HH:MM:SS) of the older report it
    // is shown from, "" when it is the report's own or not shown.
    std::array<std::string, 4> sectionSources;

    const std::string& value(int field) const { return values[static_cast<std::size_t>(field - kFirstValueField)]; }
    bool operator==(const ReportDetail&) const = default;
};

// `Peredacha`: the fill of the detail view and the calculator from one list row (report list or marked list
// alike). Without an own planet the "От" inputs and the line "От своей планеты:" are empty texts.
ReportDetail fillReportDetail(const RowCopy& row, const std::optional<OwnPlanet>& own, const DriveLevels& drives,
                              std::string_view universeSpeed);
inline constexpr auto& Peredacha = fillReportDetail;

// The sections a report lacks, from older reports of its planet: per section (fleet, defence, buildings,
// research) that report's row copy, or null.
using OlderReports = std::array<const RowCopy*, 4>;

// The same fill with the sections the report lacks taken from `older`: their frames show those values and
// their captions say where they come from (sectionCaption), the debris, the full-cost cells and the
// production count with them; the simulator text keeps the report's own values. A section the report holds
// stays its own.
//   older[0] = &deepReport;   // fleet 10 small transports, dated 24.12.2026 18:03:00
//   auto d = fillReportDetail(row, own, drives, "1", older);
//   d.sections[0] == true, d.debris[0] == {"6000", "6000", "12000"}
//   sectionCaption(0, d) == "Флот (доклад от 24.12.2026 18:03:00)"
ReportDetail fillReportDetail(const RowCopy& row, const std::optional<OwnPlanet>& own, const DriveLevels& drives,
                              std::string_view universeSpeed, const OlderReports& older);

// The caption of section frame s (0 fleet .. 3 research): its title, and the older report it comes from.
std::string sectionCaption(std::size_t s, const ReportDetail& detail);

// The line under "Общие данные" for a report of the alliance archive: who added it and when the server got it,
// in the computer's local time. A report of the local archive has no such line.
//   addedLine("anna", *DateTime::make(2026, 12, 24, 18, 3, 0)) == "Добавил: anna, 24.12.2026 18:03:00"
std::string addedLine(std::string_view login, const DateTime& received);

// The production per hour of a mine (0 metal, 1 crystal, 2 deuterium) of the level in its value cell (a zero
// level is an empty cell) on a universe of speed `universeSpeed`, as the grid "Производство ресурсов" shows it
// in its "1 час" column: nullopt where that cell is empty.
//   hourlyProduction(0, "10", "1") == 798      hourlyProduction(2, "1", "2") == 26     hourlyProduction(0, "", "1")
std::optional<double> hourlyProduction(int mine, std::string_view levelCell, std::string_view universeSpeed);

// The text for the battle simulator, from the cells of `detail`: the header "Сырье на NAME [G:S:P] (Игрок
// 'NICK ') на DATE" and a tab, then for fields 10..73 a tab, the field's label and its cell text.
std::string BuildSimText(const ReportDetail& detail);

} // namespace talvir::fleet
