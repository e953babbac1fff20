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
