// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/MarkRules.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace talvir::universe {
namespace {

using intake::MarkList;
using storage::MarkRow;
using Items = std::vector<std::string>;

TEST(MarkRules, LoadKeepsEveryPairAndListsEachMarkOnceInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::vector<MarkRow> rows;
        Items items;
    };
    const Case cases[] = {
        {"one row", {{1, "фарм", "Аня"}}, {"фарм"}},
        {"equal marks together",
         {{1, "фарм", "Аня"}, {4, "фарм", "Гена"}, {2, "--", "Метка по умолчанию"}},
         {"фарм", "--"}},
        // Case makes a different mark; an empty mark is a mark like any other.
        {"case and empty",
         {{1, "фарм", "Аня"}, {3, "Фарм", "Вова"}, {5, "", "Дима"}, {6, "", "Женя"}},
         {"фарм", "Фарм", ""}},
        // The list compares with the row before only: a mark that comes back after another is listed again.
        {"not together", {{1, "б", "Аня"}, {2, "а", "Боря"}, {3, "б", "Вова"}}, {"б", "а", "б"}},
        {"apostrophes", {{1, "не 'трогать'", "О'Нил"}, {2, "не 'трогать'", "д'Арк"}}, {"не 'трогать'"}},
    };
    const MarkList previous{{"старая", "Аня"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkLoad load = loadMarks(c.rows, previous, "Аня");
        EXPECT_TRUE(load.loaded);
        EXPECT_FALSE(load.unreadable);
        EXPECT_EQ(load.items, c.items);
        ASSERT_EQ(load.marks.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(load.marks[i], (intake::MarkEntry{c.rows[i].mark, c.rows[i].nickname})) << i;
        EXPECT_EQ(load.defaultRow, DefaultMarkRow::None);
    }
}

TEST(MarkRules, NothingLoadedKeepsThePreviousPairsAndDecidesTheDefaultRow)
{
    struct Case
    {
        const char* name;
        std::optional<std::vector<MarkRow>> rows;
        MarkList previous;
        const char* player;
        DefaultMarkRow defaultRow;
        bool unreadable;
    };
    const MarkList some{{"фарм", "Аня"}, {"--", "Метка по умолчанию"}};
    const Case cases[] = {
        {"first load of the run", std::vector<MarkRow>{}, {}, "", DefaultMarkRow::Append, false},
        {"player not among the pairs", std::vector<MarkRow>{}, some, "Боря", DefaultMarkRow::Append, false},
        {"player among the pairs", std::vector<MarkRow>{}, some, "Аня", DefaultMarkRow::Rewrite, false},
        {"nickname differs in case", std::vector<MarkRow>{}, some, "аня", DefaultMarkRow::Append, false},
        {"unreadable rows", std::nullopt, some, "Аня", DefaultMarkRow::Rewrite, true},
        {"unreadable, unknown player", std::nullopt, some, "", DefaultMarkRow::Append, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkLoad load = loadMarks(c.rows, c.previous, c.player);
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.marks, c.previous);
        EXPECT_TRUE(load.items.empty());
        EXPECT_EQ(load.defaultRow, c.defaultRow);
        EXPECT_EQ(load.unreadable, c.unreadable);
    }
}

TEST(MarkRules, GivingRewritesOnlyForANicknameThePairsHoldExactly)
{
    const MarkList marks{{"фарм", "О'Нил"}, {"--", "Метка по умолчанию"}, {"", "Вася "}};
    struct Case
    {
        const char* nickname;
        bool rewrites;
    };
    const Case cases[] = {{"О'Нил", true},
                          {"о'нил", false},
                          {"ОНил", false},
                          {"Вася ", true},
                          {"Вася", false},
                          {"", false},
                          {"Метка по умолчанию", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        EXPECT_EQ(rewritesMarkRow(marks, c.nickname), c.rewrites);
    }
    EXPECT_FALSE(rewritesMarkRow({}, "Аня"));
}

} // namespace
} // namespace talvir::universe
