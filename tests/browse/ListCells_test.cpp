// SPDX-License-Identifier: GPL-3.0-or-later
// The tooltip rule of every list cell (its lines in their fixed order) and the section letters. What the two
// lists show is tested on the windows (ReportsPage_test, MarkedPage_test).
#include "browse/ListCells.h"
#include "support/ReportRow.h"

#include <gtest/gtest.h>
#include <memory>

namespace talvir::browse {
namespace {

TEST(CellTip, LinesKeepTheirOrderAndEmptyOnesAreLeftOut)
{
    const Change up{Change::Up, "1000", "08.10.2026 08:00:00"};
    const Change none{};
    struct Case
    {
        const char* name;
        TipFacts facts;
        std::string_view tip;
    };
    const Case cases[] = {
        {"nothing to say", {.shown = "999", .full = "999"}, ""},
        {"compact: the full number, grouped", {.shown = "2 + [4]", .full = "25000"}, "25\u202F000"},
        {"shown in full already: no line", {.shown = "25\u202F000", .full = "25000"}, ""},
        {"not a compact cell: no line though it could be grouped", {.shown = "7376", .full = "7376"}, ""},
        {"every line at once, in order",
         {.shown = "2 + [4]", .full = "25000", .source = "Откуда-то", .change = &up, .lootNote = "Заметка"},
         "25\u202F000\nОткуда-то\nВ предыдущем докладе (08.10.2026 08:00:00): 1\u202F000\nЗаметка"},
        {"a change that is none is no line",
         {.shown = "7", .full = "7", .change = &none, .lootNote = "Заметка"},
         "Заметка"},
        {"the source before the note",
         {.shown = "?", .full = "?", .source = "Флот не виден в докладе", .lootNote = "Н"},
         "Флот не виден в докладе\nН"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellTip(c.facts), c.tip);
    }
}

// The same report in both forms: compact with the full number in the tooltip, or in full with no such line;
// "?" and the loot note stay in both.
TEST(ListCell, CompactOrFullNumbers)
{
    RowCopy row = test::reportRow();
    row[10] = "368769779";
    row[13] = "999";
    row[56] = "25000";
    row[74] = "1";
    row[75] = "0";
    const Change up{Change::Up, "1000", "08.10.2026 08:00:00"};
    const RowFields fields(row);
    EXPECT_EQ(fieldCell(10, fields), (ListCell{"3 + [8]", "368\u202F769\u202F779"}));
    EXPECT_EQ(fieldCell(10, fields, nullptr, NumberForm::Full), (ListCell{"368\u202F769\u202F779", ""}));
    EXPECT_EQ(fieldCell(13, fields, nullptr, NumberForm::Full), (ListCell{"999", ""}));
    EXPECT_EQ(fieldCell(56, fields, &up, NumberForm::Full),
              (ListCell{"25\u202F000 ▲", "В предыдущем докладе (08.10.2026 08:00:00): 1\u202F000"}));
    EXPECT_EQ(fieldCell(57, fields, nullptr, NumberForm::Full), (ListCell{"?", "Оборона не видна в докладе"}));

    const LootCells shown{"5 + [5]", "7376", "3 + [6]"};
    const LootCells full{"500000", "7376", "3040541"};
    const Sections noDefence{.fleet = true};
    EXPECT_EQ(lootCell(0, shown, full, noDefence), (ListCell{"5 + [5]", "500\u202F000"}));
    EXPECT_EQ(lootCell(1, shown, full, noDefence), (ListCell{"7376", ""}));
    EXPECT_EQ(lootCell(1, shown, full, noDefence, NumberForm::Full), (ListCell{"7\u202F376", ""}));
    EXPECT_EQ(lootCell(2, shown, full, noDefence, NumberForm::Full),
              (ListCell{"3\u202F040\u202F541 ?", "Добыча известна, риск неизвестен: оборона не видна в докладе"}));
    EXPECT_EQ(lootCell(2, {"", "", "--"}, {"", "", "--"}, noDefence, NumberForm::Full), (ListCell{"--", ""}));
}

// A fleet the report lacks, from an older report: "≈ " and the value, grey, the source after the full number;
// a defence known from no report stays "?", and only then the loot per hour keeps its " ?".
TEST(ListCell, ValuesFromAnOlderReport)
{
    RowCopy row = test::reportRow(); // 05.12.2009 10:11:12, fleet and defence not seen
    row[56] = "0";
    row[74] = "0";
    row[75] = "0";
    auto older = std::make_shared<RowCopy>(test::reportRow());
    (*older)[0] = "9";
    (*older)[5] = "04.12.2009 15:12:00"; // 18 h 59 min 12 s before
    (*older)[56] = "150000";
    (*older)[57] = "700";
    (*older)[74] = "1";
    (*older)[75] = "1";
    FilledSections fleetOnly;
    fleetOnly.from[0] = older;
    FilledSections both = fleetOnly;
    both.from[1] = older;
    const RowFields fields(row);
    const Change up{Change::Up, "1000", "08.10.2026 08:00:00"};

    EXPECT_EQ(fieldCell(56, fields, &up, NumberForm::Compact, &fleetOnly),
              (ListCell{"≈ 1 + [5]", "150\u202F000\nИз доклада от 04.12.2009 15:12:00 (18 ч раньше)", true}));
    EXPECT_EQ(fieldCell(56, fields, nullptr, NumberForm::Full, &fleetOnly),
              (ListCell{"≈ 150\u202F000", "Из доклада от 04.12.2009 15:12:00 (18 ч раньше)", true}));
    EXPECT_EQ(fieldCell(57, fields, nullptr, NumberForm::Compact, &fleetOnly),
              (ListCell{"?", "Оборона не видна в докладе"}));
    EXPECT_EQ(fieldCell(57, fields, nullptr, NumberForm::Compact, &both),
              (ListCell{"≈ 700", "Из доклада от 04.12.2009 15:12:00 (18 ч раньше)", true}));
    // A section the row holds keeps its own value, whatever an older report says.
    row[74] = "1";
    EXPECT_EQ(fieldCell(56, RowFields(row), nullptr, NumberForm::Compact, &fleetOnly), (ListCell{"0", ""}));
    row[74] = "0";

    const LootCells loot{"5 + [5]", "20", "3 + [6]"};
    const LootCells full{"500000", "20", "3040541"};
    EXPECT_EQ(lootCell(2, loot, full, knownSections(fields, &fleetOnly)).text, "3 + [6] ?");
    EXPECT_EQ(lootCell(2, loot, full, knownSections(fields, &both)), (ListCell{"3 + [6]", "3\u202F040\u202F541"}));
    EXPECT_EQ(knownSections(fields, nullptr), Sections{});
}

TEST(Sections, LettersFromTheFlagsOfTheRow)
{
    struct Case
    {
        const char* flags[4]; // fields 74..77
        std::string_view letters;
    };
    const Case cases[] = {
        {{"0", "0", "0", "0"}, "-"},  {{"1", "1", "0", "0"}, "fd"},
        {{"0", "1", "0", "1"}, "dt"}, {{"1", "1", "1", "1"}, "fdbt"},
        {{"0", "0", "1", "0"}, "b"},  {{"", "нет", "0.0", "2"}, "t"}, // an unreadable flag is a section not seen
    };
    for (const Case& c : cases) {
        RowCopy row = test::reportRow();
        for (int k = 0; k < 4; ++k)
            row[static_cast<std::size_t>(74 + k)] = c.flags[k];
        EXPECT_EQ(sectionLetters(sectionsOf(RowFields(row))), c.letters) << c.letters;
    }
}

} // namespace
} // namespace talvir::browse
