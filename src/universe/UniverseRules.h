// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the universe tab as plain values: which box holds a number, which grid rows are taken for
// storing, which boxes a refused try empties, and how an own planet reads in the list "Планета".
//
// A box holds a number when its text reads as a decimal number (blanks around it, a sign and a fraction
// allowed); the text itself is what gets stored. Adding takes a row when its name is not empty and galaxy,
// system, position and the number box hold numbers; a taken row is emptied at once, so after a refusal the
// user sees only what still needs mending. Changing keeps the taken rows and empties the others.
//
//   UniverseForm f; f.number = "5"; f.speed = "1"; f.jetDrive = f.impulseDrive = f.hyperspaceDrive = "0";
//   f.grid[4] = {"1", "11", "8", "Колония"};
//   checkForAdd(f)  -> entry {row {"5","1","0","0","0","0"}, planets {{"1","11","8","Колония"}}}, f.grid[4] empty
//   f.speed = "быстро"; checkForAdd(f) -> nullopt, f.speed == ""
//   planetItem({"1", "11", "8", "Колония"}) == "[1:11:8] Колония"
//   f.grid[2] = {"x", "11", "8", "Луна"};  formProblems(f, true)
//     == {"Скорость вселенной не число", "Строка 3: галактика не число"}   (checked before the boxes are emptied)
#include "storage/UniverseStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::universe {

// Rows of the own-planet grid on the tab; the stored own planets of a universe may be more.
inline constexpr std::size_t kGridRows = 9;

// What the boxes of the universe tab hold, as typed.
struct UniverseForm
{
    std::string number; // the number box (adding only; changing uses the selector's number)
    std::string speed, jetDrive, impulseDrive, hyperspaceDrive;
    bool redesign = false; // the check box "Новая вселенная"
    std::array<storage::OwnPlanetRow, kGridRows> grid;
    bool operator==(const UniverseForm&) const = default;
};

// A universe ready for storing: its uni row and its own planets in grid order.
struct UniverseEntry
{
    storage::UniverseRow row;
    std::vector<storage::OwnPlanetRow> planets;
    bool operator==(const UniverseEntry&) const = default;
};

bool holdsNumber(std::string_view text);

// Adding: takes and empties the accepted rows, empties the number, speed and level boxes that hold no number;
// nullopt unless a row was taken and all five boxes hold numbers.
std::optional<UniverseEntry> checkForAdd(UniverseForm& form);

// Changing universe `number`: keeps the accepted rows, empties every other row and the speed and level boxes
// that hold no number; nullopt unless a row was accepted and the four boxes hold numbers. form.number is unused.
std::optional<UniverseEntry> checkForChange(UniverseForm& form, const std::string& number);

// Why the form is refused or what it leaves out, one line each in the order of the tab: the number box (when
// `adding`), the speed box, the three level boxes, then every filled grid row that is not taken and why
// ("Строка 3: галактика не число, нет названия планеты"; empty rows are not mentioned), and
// "Не заполнена ни одна планета" when no row is filled at all. Empty when everything is taken.
std::vector<std::string> formProblems(const UniverseForm& form, bool adding);

// The item of the list "Планета": "[" galaxy ":" system ":" position "] " name.
std::string planetItem(const storage::OwnPlanetRow& planet);

// The stored number of a universe as the database key; nullopt for a text that is no whole number.
std::optional<std::int64_t> universeKey(std::string_view number);

} // namespace talvir::universe
