// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli flight: the flight calculator of the tab "Транспорт" from the command line. Each value is the text
// typed into its field (default "0", the universe speed "1"), so "00" or " 0" can be given as a ship count; the
// lists are comma-separated and a missing value at the end is "0". The output is what the tab shows after
// "Расчитать": 12 tab-separated lines, the cells' colours as words.
//
//   talvir-cli flight --from 0:0:0 --to 0:0:0 --ships 1
//   Расстояние<TAB>5
//   Всего<TAB>0
//   100%<TAB>0:06:00<TAB>0:12:00<TAB>1<TAB>4999<TAB>-4999<TAB>green green green green yellow
//   ...
//   10%<TAB>0:58:30<TAB>1:57:00<TAB>1<TAB>4999<TAB>-4999<TAB>green green green green yellow
//
// A universe speed or an engine level the calculator cannot use still gives the 12 lines (dashes on yellow)
// and then the reason on standard error, with exit code 1.
// A negative ship count or resource prints nothing but the option, the value and its field on standard
// error, with exit code 2 ("Неверное значение --ships: «-1» («Малый транспорт»); нужно число не меньше 0.").
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "common/Numbers.h"
#include "fleet/DetailTexts.h"
#include "fleet/FlightCalculator.h"

#include <exception>
#include <iostream>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "flight";

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A comma-separated list of at most fields.size() texts into `fields`; the ones not given keep their "0".
bool readList(const std::optional<std::string>& list, const std::vector<std::string*>& fields)
{
    if (!list)
        return true;
    const auto values = split(*list, ',');
    if (values.size() > fields.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        *fields[i] = values[i];
    return true;
}

// "G:S:P": exactly three texts, whatever they hold (the calculator repairs what does not read).
bool readPlanet(const std::string& text, std::string& galaxy, std::string& system, std::string& position)
{
    const auto parts = split(text, ':');
    if (parts.size() != 3)
        return false;
    galaxy = parts[0], system = parts[1], position = parts[2];
    return true;
}

struct Options
{
    fleet::CalculatorInputs inputs;
    fleet::ShipCounts ships;
    std::string speed = "1";
};

// Reads "--name value" and "--name=value"; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& o)
{
    std::optional<OptionValues> given = OptionValues::read(args);
    if (!given)
        return false;
    auto take = [&](const char* name) { return given->take(name); };

    fleet::CalculatorInputs& in = o.inputs;
    const auto from = take("from");
    const auto to = take("to");
    if (!from || !to || !readPlanet(*from, in.ownGalaxy, in.ownSystem, in.ownPosition) ||
        !readPlanet(*to, in.targetGalaxy, in.targetSystem, in.targetPosition))
        return false;
    o.ships.fill("0");
    std::vector<std::string*> ships;
    for (std::string& count : o.ships)
        ships.push_back(&count);
    if (!readList(take("engines"), {&in.combustion, &in.impulse, &in.hyperspace}) ||
        !readList(take("resources"), {&in.metal, &in.crystal, &in.deuterium}) || !readList(take("ships"), ships))
        return false;
    if (const auto speed = take("speed"))
        o.speed = *speed;
    return given->empty();
}

// The message for the first negative ship count or resource, or "" when there is none: the tab would work
// them into negative fuel and capacity, which no fleet has. Texts that do not read are the tab's to repair.
std::string negativeValue(const Options& o)
{
    const auto check = [](const char* option, const std::string& text, int field) -> std::string {
        const auto value = parseDecimal(text);
        if (!value || *value >= 0)
            return "";
        return std::string("Неверное значение --") + option + ": «" + text + "» («" +
               std::string(fleet::fieldCaption(field)) + "»); нужно число не меньше 0.";
    };
    for (std::size_t i = 0; i < o.ships.size(); ++i)
        if (auto refusal = check("ships", o.ships[i], 14 + static_cast<int>(i)); !refusal.empty())
            return refusal;
    const std::string* resources[] = {&o.inputs.metal, &o.inputs.crystal, &o.inputs.deuterium};
    for (int i = 0; i < 3; ++i)
        if (auto refusal = check("resources", *resources[i], 10 + i); !refusal.empty())
            return refusal;
    return "";
}

const char* colourWord(fleet::CellColour colour)
{
    switch (colour) {
    case fleet::CellColour::Red:
        return "red";
    case fleet::CellColour::Green:
        return "green";
    case fleet::CellColour::Yellow:
        return "yellow";
    case fleet::CellColour::None:
        break;
    }
    return "none";
}

int runFlight(const std::vector<std::string>& args)
{
    Options o;
    if (!readOptions(args, o))
        return usageError(kName);
    if (const std::string refusal = negativeValue(o); !refusal.empty()) {
        std::cerr << refusal << "\n";
        return 2;
    }
    try {
        const fleet::FlightResult r = fleet::calculateFlight(o.inputs, o.ships, o.speed);
        std::string text = "Расстояние\t" + escapeField(r.distance) + "\nВсего\t" + escapeField(r.total) + "\n";
        for (std::size_t row = 0; row < fleet::kSpeedSteps; ++row) {
            text += fleet::speedLabel(row);
            for (const std::string& cell : r.cells[row])
                text += "\t" + escapeField(cell);
            text += "\t";
            for (std::size_t column = 0; column < fleet::kResultColumns; ++column)
                text += std::string(column ? " " : "") + colourWord(r.colours[row][column]);
            text += "\n";
        }
        std::cout << text;
        if (!outputWritten())
            return 1;
        if (!r.problem.empty()) {
            std::cerr << r.problem << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Не удалось рассчитать полет: " << e.what() << "\n";
        logFailure(kName, e.what());
        return 1;
    }
}

const Registration kRegistration{
    kName,
    "flight --from G:S:P --to G:S:P [--engines C,I,H] [--speed S] [--ships T0,...,T12] [--resources M,C,D]\n"
    "  C, I, H: уровни реактивного, импульсного и гиперпространственного двигателей; S: скорость вселенной;\n"
    "  T0..T12: число кораблей от \"Малый транспорт\" до \"Звезда смерти\" (дробная часть через точку);\n"
    "  M, C, D: металл, кристалл и дейтерий на планете цели",
    runFlight};

} // namespace

} // namespace talvir::cli
