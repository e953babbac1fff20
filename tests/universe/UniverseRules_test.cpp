// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/UniverseRules.h"

#include <gtest/gtest.h>

namespace talvir::universe {
namespace {

using storage::OwnPlanetRow;

UniverseForm filledForm()
{
    UniverseForm f;
    f.number = "5";
    f.speed = "1";
    f.jetDrive = "6";
    f.impulseDrive = "4";
    f.hyperspaceDrive = "0";
    return f;
}

TEST(UniverseRules, HoldsNumberTakesDecimalsWithBlanksAndSign)
{
    struct Case
    {
        const char* text;
        bool number;
    };
    const Case cases[] = {{"5", true},    {" 5 ", true},  {"-3", true},   {"+2", true},   {"1.5", true},
                          {"0", true},    {"", false},    {" ", false},   {"abc", false}, {"5a", false},
                          {"1 2", false}, {"1e5", false}, {"1,5", false}, {"-", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(holdsNumber(c.text), c.number);
    }
}

TEST(UniverseRules, FormProblemsNameEachRefusedBoxAndEveryFilledRowLeftOut)
{
    using Lines = std::vector<std::string>;
    struct Case
    {
        const char* name;
        void (*change)(UniverseForm&);
        bool adding;
        Lines expected;
    };
    const Case cases[] = {
        {"all taken", [](UniverseForm&) {}, true, {}},
        {"speed with letters", [](UniverseForm& f) { f.speed = "быстро"; }, true, {"Скорость вселенной не число"}},
        {"empty number box", [](UniverseForm& f) { f.number = ""; }, true, {"Номер вселенной не задан"}},
        {"the number box is not read when changing", [](UniverseForm& f) { f.number = "x"; }, false, {}},
        {"every level box in the tab's order",
         [](UniverseForm& f) {
             f.hyperspaceDrive = "";
             f.jetDrive = "6 7";
             f.impulseDrive = "IV";
         },
         false,
         {"Уровень «Реактивный» не число", "Уровень «Импульстный» не число", "Уровень «Гипер» не задан"}},
        {"rows left out, empty rows not mentioned",
         [](UniverseForm& f) {
             f.grid[2] = {"x", "11", "8", "Луна"};
             f.grid[5] = {"1", "", "2.5.1", ""};
             f.grid[8] = {" ", "1", "1", "Пробел"};
         },
         true,
         {"Строка 3: галактика не число", "Строка 6: система не задана, позиция не число, нет названия планеты",
          "Строка 9: галактика не число"}},
        {"no row filled", [](UniverseForm& f) { f.grid[0] = {}; }, true, {"Не заполнена ни одна планета"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UniverseForm f = filledForm();
        f.grid[0] = {"1", "11", "8", "Колония"};
        c.change(f);
        const UniverseForm before = f;
        EXPECT_EQ(formProblems(f, c.adding), c.expected);
        EXPECT_EQ(f, before); // only read
    }
}

TEST(UniverseRules, AddWithOnlyRowFiveTakesAndEmptiesThatRow)
{
    UniverseForm f = filledForm();
    f.redesign = true;
    f.grid[4] = {"1", "11", "8", "Колония"};
    const auto entry = checkForAdd(f);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->row, (storage::UniverseRow{"5", "1", "6", "4", "0", "1"}));
    ASSERT_EQ(entry->planets.size(), 1u);
    EXPECT_EQ(entry->planets[0], (OwnPlanetRow{"1", "11", "8", "Колония"}));
    EXPECT_EQ(f.grid[4], OwnPlanetRow{});
    EXPECT_EQ(f.number, "5"); // the boxes that hold numbers keep their text
}

TEST(UniverseRules, AddLeavesRejectedRowsAndKeepsTextsAsTyped)
{
    UniverseForm f = filledForm();
    f.number = " 7 ";
    f.grid[0] = {" 1", "2 ", "+3", "Родина"};    // accepted, stored as typed
    f.grid[1] = {"", "2", "3", "Без галактики"}; // rejected: empty galaxy
    f.grid[2] = {"x", "2", "3", "Буквы"};        // rejected: galaxy not a number
    f.grid[3] = {"1", "2", "три", "Позиция"};    // rejected: position not a number
    f.grid[5] = {"1", "2", "3", ""};             // rejected: no name
    f.grid[6] = {"2", "300", "1.5", "Луна"};     // accepted: a fraction still reads as a number
    const UniverseForm before = f;
    const auto entry = checkForAdd(f);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->row.number, " 7 ");
    ASSERT_EQ(entry->planets.size(), 2u);
    EXPECT_EQ(entry->planets[0], before.grid[0]);
    EXPECT_EQ(entry->planets[1], before.grid[6]);
    for (std::size_t i : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.grid[i], before.grid[i]);
    }
    EXPECT_EQ(f.grid[0], OwnPlanetRow{});
    EXPECT_EQ(f.grid[6], OwnPlanetRow{});
}

TEST(UniverseRules, AddWithLettersInSpeedEmptiesSpeedAndTheTakenRows)
{
    UniverseForm f = filledForm();
    f.speed = "быстро";
    f.hyperspaceDrive = "";
    f.grid[4] = {"1", "11", "8", "Колония"};
    EXPECT_FALSE(checkForAdd(f));
    EXPECT_EQ(f.speed, "");
    EXPECT_EQ(f.grid[4], OwnPlanetRow{}); // the accepted row is not put back
    EXPECT_EQ(f.jetDrive, "6");
    EXPECT_EQ(f.impulseDrive, "4");
}

TEST(UniverseRules, AddWithoutNumberRejectsEveryRowAndEmptiesEachBadBox)
{
    UniverseForm f = filledForm();
    f.number = "пять";
    f.jetDrive = "много";
    f.impulseDrive = "?";
    f.grid[0] = {"1", "11", "8", "Колония"};
    EXPECT_FALSE(checkForAdd(f));
    EXPECT_EQ(f.number, "");
    EXPECT_EQ(f.jetDrive, "");
    EXPECT_EQ(f.impulseDrive, "");
    EXPECT_EQ(f.speed, "1");
    EXPECT_EQ(f.grid[0], (OwnPlanetRow{"1", "11", "8", "Колония"})); // rejected, left as typed
}

TEST(UniverseRules, AddWithNoAcceptedRowIsRefused)
{
    UniverseForm f = filledForm();
    f.grid[2] = {"1", "11", "", "Колония"};
    const UniverseForm before = f;
    EXPECT_FALSE(checkForAdd(f));
    EXPECT_EQ(f, before);
}

TEST(UniverseRules, ChangeKeepsAcceptedRowsAndEmptiesRejectedOnes)
{
    UniverseForm f = filledForm();
    f.number = "ignored";
    f.grid[0] = {"1", "11", "8", "Колония"};
    f.grid[1] = {"1", "", "9", "Без системы"};
    f.grid[8] = {"4", "100", "2", "Дальняя"};
    const auto entry = checkForChange(f, "3");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->row, (storage::UniverseRow{"3", "1", "6", "4", "0", "0"}));
    ASSERT_EQ(entry->planets.size(), 2u);
    EXPECT_EQ(entry->planets[1], (OwnPlanetRow{"4", "100", "2", "Дальняя"}));
    EXPECT_EQ(f.grid[0], (OwnPlanetRow{"1", "11", "8", "Колония"}));
    EXPECT_EQ(f.grid[1], OwnPlanetRow{});
    EXPECT_EQ(f.grid[8], (OwnPlanetRow{"4", "100", "2", "Дальняя"}));
    EXPECT_EQ(f.number, "ignored");
}

TEST(UniverseRules, ChangeWithBadLevelIsRefusedAfterEmptyingIt)
{
    UniverseForm f = filledForm();
    f.impulseDrive = "x";
    f.grid[0] = {"1", "11", "8", "Колония"};
    f.grid[3] = {"a", "b", "c", "Мусор"};
    EXPECT_FALSE(checkForChange(f, "3"));
    EXPECT_EQ(f.impulseDrive, "");
    EXPECT_EQ(f.grid[0], (OwnPlanetRow{"1", "11", "8", "Колония"}));
    EXPECT_EQ(f.grid[3], OwnPlanetRow{});
}

TEST(UniverseRules, PlanetItemHasOneBlankAfterTheBracket)
{
    EXPECT_EQ(planetItem({"1", "11", "8", "Колония"}), "[1:11:8] Колония");
    EXPECT_EQ(planetItem({"9", "499", "15", ""}), "[9:499:15] ");
}

TEST(UniverseRules, UniverseKeyReadsWholeNumbersOnly)
{
    EXPECT_EQ(universeKey("5"), 5);
    EXPECT_EQ(universeKey(" 12 "), 12);
    EXPECT_EQ(universeKey("-1"), -1);
    EXPECT_EQ(universeKey("2.5"), std::nullopt);
    EXPECT_EQ(universeKey(""), std::nullopt);
    EXPECT_EQ(universeKey("пять"), std::nullopt);
}

} // namespace
} // namespace talvir::universe
