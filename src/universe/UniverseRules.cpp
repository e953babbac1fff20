// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/UniverseRules.h"

#include "common/Numbers.h"

#include <cmath>

namespace talvir::universe {
namespace {

bool rowAccepted(const storage::OwnPlanetRow& row, const std::string& number)
{
    return !row.name.empty() && holdsNumber(row.galaxy) && holdsNumber(row.system) && holdsNumber(row.position) &&
           holdsNumber(number);
}

// Empties the box unless it holds a number; true when it does.
bool keepNumber(std::string& box)
{
    if (holdsNumber(box))
        return true;
    box.clear();
    return false;
}

UniverseEntry entryOf(const UniverseForm& form, const std::string& number, std::vector<storage::OwnPlanetRow> planets)
{
    return UniverseEntry{storage::UniverseRow{number, form.speed, form.jetDrive, form.impulseDrive,
                                              form.hyperspaceDrive, form.redesign ? "1" : "0"},
                         std::move(planets)};
}

} // namespace

bool holdsNumber(std::string_view text)
{
    return parseDecimal(text).has_value();
}

std::optional<UniverseEntry> checkForAdd(UniverseForm& form)
{
    std::vector<storage::OwnPlanetRow> planets;
    for (auto& row : form.grid) {
        if (rowAccepted(row, form.number)) {
            planets.push_back(row);
            row = {};
        }
    }
    // Every box is checked, so each one that holds no number is emptied, not just the first.
    bool numbers = keepNumber(form.number);
    numbers = keepNumber(form.speed) && numbers;
    numbers = keepNumber(form.jetDrive) && numbers;
    numbers = keepNumber(form.impulseDrive) && numbers;
    numbers = keepNumber(form.hyperspaceDrive) && numbers;
    if (planets.empty() || !numbers)
        return std::nullopt;
    return entryOf(form, form.number, std::move(planets));
}

std::optional<UniverseEntry> checkForChange(UniverseForm& form, const std::string& number)
{
    std::vector<storage::OwnPlanetRow> planets;
    for (auto& row : form.grid) {
        if (rowAccepted(row, number))
            planets.push_back(row);
        else
            row = {};
    }
    bool numbers = keepNumber(form.speed);
    numbers = keepNumber(form.jetDrive) && numbers;
    numbers = keepNumber(form.impulseDrive) && numbers;
    numbers = keepNumber(form.hyperspaceDrive) && numbers;
    if (planets.empty() || !numbers)
        return std::nullopt;
    return entryOf(form, number, std::move(planets));
}

std::vector<std::string> formProblems(const UniverseForm& form, bool adding)
{
    std::vector<std::string> lines;
    // A box of the settings: "не задан" when empty, "не число" when it holds something else.
    const auto box = [&](const std::string& text, const std::string& caption, const char* unset) {
        if (text.empty())
            lines.push_back(caption + " " + unset);
        else if (!holdsNumber(text))
            lines.push_back(caption + " не число");
    };
    if (adding)
        box(form.number, "Номер вселенной", "не задан");
    box(form.speed, "Скорость вселенной", "не задана");
    box(form.jetDrive, "Уровень «Реактивный»", "не задан");
    box(form.impulseDrive, "Уровень «Импульстный»", "не задан");
    box(form.hyperspaceDrive, "Уровень «Гипер»", "не задан");

    bool anyFilled = false;
    for (std::size_t i = 0; i < form.grid.size(); ++i) {
        const storage::OwnPlanetRow& row = form.grid[i];
        if (row.galaxy.empty() && row.system.empty() && row.position.empty() && row.name.empty())
            continue;
        anyFilled = true;
        std::vector<std::string> reasons;
        const auto coordinate = [&](const std::string& text, const char* caption) {
            if (text.empty())
                reasons.push_back(std::string(caption) + " не задана");
            else if (!holdsNumber(text))
                reasons.push_back(std::string(caption) + " не число");
        };
        coordinate(row.galaxy, "галактика");
        coordinate(row.system, "система");
        coordinate(row.position, "позиция");
        if (row.name.empty())
            reasons.push_back("нет названия планеты");
        if (reasons.empty())
            continue;
        std::string line = "Строка " + std::to_string(i + 1) + ": ";
        for (std::size_t k = 0; k < reasons.size(); ++k)
            line += (k ? ", " : "") + reasons[k];
        lines.push_back(line);
    }
    if (!anyFilled)
        lines.push_back("Не заполнена ни одна планета");
    return lines;
}

std::string planetItem(const storage::OwnPlanetRow& planet)
{
    return "[" + planet.galaxy + ":" + planet.system + ":" + planet.position + "] " + planet.name;
}

std::optional<std::int64_t> universeKey(std::string_view number)
{
    const auto value = parseDecimal(number);
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 9.0e15)
        return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

} // namespace talvir::universe
