// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/Pattern.h"
#include "intake/PatternHelpers.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>

namespace talvir::intake {
namespace {

struct Case
{
    const char* name;
    std::string_view pattern;
    std::string_view subject;
    std::string_view expected;
};

TEST(ExtractAll, JoinsGroupOneOfEveryMatch)
{
    const Case cases[] = {
        {"two matches joined", "металла:.([0-9]*)[а-яА-Я]?", "металла: 5 металла: 6", "56"},
        {"label twice gives 12 then 7", "Линкор.([0-9]*)", "Линкор\t12\r\nЛинкор\t7", "127"},
        {"no occurrence", "Крейсер.([0-9]*)", "Линкор\t12", ""},
        {"letter case counts", "Крейсер.([0-9]*)", "крейсер\t12", ""},
        {"whole match never enters", "Верфь.([0-9]*)(x)", "Верфь 8x", "8"},
        {"group 1 may be empty", "Флоты.([0-9]*)", "Флоты\r\n", ""},
        {"dot matches a carriage return", "Линкор.([0-9]*)", "Линкор\r5", "5"},
        {"dot does not match a line feed", "Линкор.([0-9]*)", "Линкор\n5", ""},
        {"\\s matches a no-break space", "Металл:\\s([0-9]*)\\s", "Металл:\u00a0150\u00a0", "150"},
        {"\\s matches CR and tab", "Энергия:\\s\\s([0-9]*)\\s", "Энергия:\t\t42\r", "42"},
        {"[а-я] leaves ё out", "([а-я]+)", "ёжик", "жик"},
        {"[А-Я] leaves Ё out", "([А-Я]+)", "ЁЖ", "Ж"},
        {"greedy digit run", "зонд.([0-9]*)", "зонд 123456", "123456"},
        {"empty matches advance by a character", "(?=(.))", "аб", "аб"},
        {"empty matches on ASCII", "(?=(.))", "ab", "ab"},
        {"pattern without a group", "Линкор", "Линкор Линкор", ""},
        {"empty subject", "Линкор.([0-9]*)", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractAll(c.pattern, c.subject), c.expected);
    }
}

TEST(ExtractAll, TextThatIsNotUtf8HasNoMatches)
{
    EXPECT_EQ(ExtractAll("Линкор.([0-9]*)", "Линкор 5 \xff\xfe"), "");
}

TEST(StripDots, RemovesEveryFullStop)
{
    const Case cases[] = {
        {"thousands separators", "", "1.234.567 кристалла: 2.000", "1234567 кристалла: 2000"},
        {"no dots changes nothing", "", "Линкор\t12\r\n", "Линкор\t12\r\n"},
        {"only dots", "", "...", ""},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripDots(c.subject), c.expected);
    }
}

TEST(PatternFound, OneWhenTheJoinedMatchesAreNotEmpty)
{
    struct FoundCase
    {
        const char* name;
        std::string_view pattern;
        std::string_view subject;
        int expected;
    };
    const FoundCase cases[] = {
        {"heading followed by CR", "Флоты.([0-9]*)[а-яА-Я]?", "Флоты\r\nЛинкор 2", 1},
        {"heading followed by a tab", "Флоты.([0-9]*)[а-яА-Я]?", "Флоты\t", 1},
        {"heading followed by LF", "Флоты.([0-9]*)[а-яА-Я]?", "Флоты\nЛинкор 2", 0},
        {"heading at the end", "Флоты.([0-9]*)[а-яА-Я]?", "Оборона\r\nФлоты", 0},
        {"heading absent", "Флоты.([0-9]*)[а-яА-Я]?", "Оборона\r\n", 0},
        {"only empty matches", "x*", "абв", 0},
        {"case differs", "Оборона.", "оборона\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PatternFound(c.pattern, c.subject), c.expected);
    }
}

TEST(Pattern, CachedPatternIsCompiledOnceAndGivesTheSameResults)
{
    const Pattern& first = Pattern::cached("Линкор.([0-9]*)");
    const Pattern& again = Pattern::cached("Линкор.([0-9]*)");
    EXPECT_EQ(&first, &again);
    const Pattern fresh("Линкор.([0-9]*)");
    for (std::string_view subject : {"Линкор 12 Линкор 7", "", "Линкор\n1", "линкор 3"})
        EXPECT_EQ(ExtractAll(first, subject), ExtractAll(fresh, subject)) << subject;
}

TEST(Pattern, PatternThatDoesNotCompileIsAProgrammingError)
{
    EXPECT_THROW(Pattern("([0-9]*"), std::logic_error);
}

} // namespace
} // namespace talvir::intake
