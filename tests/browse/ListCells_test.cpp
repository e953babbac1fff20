// The tooltip rule of every list cell (its lines in their fixed order) and the section letters. What the two
// lists show is tested on the windows (ReportsPage_test, MarkedPage_test).
#include "browse/ListCells.h"
#include "support/ReportRow.h"

#include <gtest/gtest.h>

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
        {"compact: the full number", {.shown = "2 + [4]", .full = "25000"}, "25000"},
        {"every line at once, in order",
         {.shown = "2 + [4]", .full = "25000", .source = "Откуда-то", .change = &up, .lootNote = "Заметка"},
         "25000\nОткуда-то\nВ предыдущем докладе (08.10.2026 08:00:00): 1000\nЗаметка"},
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
