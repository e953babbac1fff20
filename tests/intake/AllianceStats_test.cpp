// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/AllianceStats.h"
#include "intake/ReportParser.h"
#include "support/RecordDump.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace talvir::intake {
namespace {

const std::string kHeader = "Имя игрока\tОчков\tОчков(поз)\tФлот\tФлот(поз)\r\n";

TEST(AllianceStats, MemberPatternIsTheNamePieceTheTrimmedTagAndTheScorePiece)
{
    const std::string name = R"((\S+|\S+\s\(РО\)|\S+\s\(I\)\(РО\)|\S+\s\(I\)|\S+\s\(iI\)|\S+\s\(iI\)\(РО\)|)"
                             R"(\S+\s\(B\)|\S+\s\(РО\)\(B\)|\S+\s\(I\)\(РО\)\(B\)|\S+\s\(I\)\(B\)|\S+\s\(iI\)\(B\)|)"
                             R"(\S+\s\(iI\)\(РО\)\(B\))\s\s[0-9]+\s)";
    const std::string score = R"(\s([0-9]+)\s\(([0-9]+)\).*\s([0-9]+)\s\(([0-9]+)\))";
    EXPECT_EQ(memberPattern("  Т.Г|x "), name + "Т.Г|x" + score);
    EXPECT_EQ(memberPattern("   "), name + score);
    // Only spaces are trimmed: a tab typed into the tag stays a piece of the pattern.
    EXPECT_EQ(memberPattern("\tТЕГ"), name + "\tТЕГ" + score);
}

TEST(AllianceStats, FixturePageGivesTheMembersOfTheTagInTextOrder)
{
    const std::string lf = test::readTestData("alliance-page.txt");
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    const std::string expected = kHeader + "Вася (I)(B)\t150000\t1\t90000\t2\r\n"
                                           "Коля (РО)\t90000\t3\t120000\t1\r\n"
                                           "Даша (iI)(РО)(B)\t70000\t5\t500\t10\r\n";
    for (const std::string& page : {lf, withCrlfLineEnds(lf)}) {
        SCOPED_TRACE(page == lf ? "LF" : "CR LF");
        const AllianceStats stats = allianceStats("ТЕГ", page);
        EXPECT_TRUE(stats.ok);
        EXPECT_EQ(stats.members, 3u);
        EXPECT_EQ(stats.table, expected);
    }
    // The empty tag finds the line whose alliance column is empty.
    const AllianceStats loners = allianceStats("", lf);
    EXPECT_TRUE(loners.ok);
    EXPECT_EQ(loners.table, kHeader + "Маша\t80000\t4\t1000\t9\r\n");
}

TEST(AllianceStats, TagsAndLines)
{
    struct Case
    {
        const char* name;
        std::string_view tag;
        std::string_view page;
        std::string_view lines; // the table without its header; empty: nothing found
    };
    const Case cases[] = {
        {"bare name", "ТЕГ", "Вася  1 ТЕГ 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"suffix (РО)", "ТЕГ", "Вася (РО)  1 ТЕГ 10 (2) 30 (4)", "Вася (РО)\t10\t2\t30\t4\r\n"},
        {"suffix (I)(РО)", "ТЕГ", "Вася (I)(РО)  1 ТЕГ 10 (2) 30 (4)", "Вася (I)(РО)\t10\t2\t30\t4\r\n"},
        {"suffix (I)", "ТЕГ", "Вася (I)  1 ТЕГ 10 (2) 30 (4)", "Вася (I)\t10\t2\t30\t4\r\n"},
        {"suffix (iI)", "ТЕГ", "Вася (iI)  1 ТЕГ 10 (2) 30 (4)", "Вася (iI)\t10\t2\t30\t4\r\n"},
        {"suffix (iI)(РО)", "ТЕГ", "Вася (iI)(РО)  1 ТЕГ 10 (2) 30 (4)", "Вася (iI)(РО)\t10\t2\t30\t4\r\n"},
        {"suffix (B)", "ТЕГ", "Вася (B)  1 ТЕГ 10 (2) 30 (4)", "Вася (B)\t10\t2\t30\t4\r\n"},
        {"suffix (РО)(B)", "ТЕГ", "Вася (РО)(B)  1 ТЕГ 10 (2) 30 (4)", "Вася (РО)(B)\t10\t2\t30\t4\r\n"},
        {"suffix (I)(РО)(B)", "ТЕГ", "Вася (I)(РО)(B)  1 ТЕГ 10 (2) 30 (4)", "Вася (I)(РО)(B)\t10\t2\t30\t4\r\n"},
        {"suffix (I)(B)", "ТЕГ", "Вася (I)(B)  1 ТЕГ 10 (2) 30 (4)", "Вася (I)(B)\t10\t2\t30\t4\r\n"},
        {"suffix (iI)(B)", "ТЕГ", "Вася (iI)(B)  1 ТЕГ 10 (2) 30 (4)", "Вася (iI)(B)\t10\t2\t30\t4\r\n"},
        {"suffix (iI)(РО)(B)", "ТЕГ", "Вася (iI)(РО)(B)  1 ТЕГ 10 (2) 30 (4)", "Вася (iI)(РО)(B)\t10\t2\t30\t4\r\n"},
        {"unknown suffix is a name of its own", "ТЕГ", "Вася (X)  1 ТЕГ 10 (2) 30 (4)", "(X)\t10\t2\t30\t4\r\n"},
        {"Cyrillic tag in another case", "тЕг", "Вася  1 ТеГ 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"Latin tag in another case", "abc", "Вася  1 ABC 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"ё and Ё are one letter in two cases", "ЁЖ", "Вася  1 ёж 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"suffix letters in another case", "ТЕГ", "Вася (ро)(b)  1 ТЕГ 10 (2) 30 (4)",
         "Вася (ро)(b)\t10\t2\t30\t4\r\n"},
        {"spaces around the tag are dropped", "  ТЕГ  ", "Вася  1 ТЕГ 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"other tag", "ТЕГ", "Вася  1 ДРУГ 10 (2) 30 (4)", ""},
        {"a tag is matched as a pattern", "Т.Г", "Вася  1 ТЁГ 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"[ ] in a tag is a character class", "[ТЕГ]", "Вася  1 Е 10 (2) 30 (4)", "Вася\t10\t2\t30\t4\r\n"},
        {"[ ] in a tag is no literal bracket", "[ТЕГ]", "Вася  1 [ТЕГ] 10 (2) 30 (4)", ""},
        {"a tag's own group leaves the columns in place", "(ТЕГ|ДРУГ)", "Вася  1 друг 10 (2) 30 (4)",
         "Вася\t10\t2\t30\t4\r\n"},
        {"fleet is the last pair of the line", "ТЕГ", "Вася  1 ТЕГ 10 (2) 7 (7) 8 (8) 30 (4)\r\nконец",
         "Вася\t10\t2\t30\t4\r\n"},
        {"no-break spaces are white space", "ТЕГ", "Вася\u00a0\u00a01\u00a0ТЕГ\u00a010\u00a0(2)\u00a030\u00a0(4)",
         "Вася\t10\t2\t30\t4\r\n"},
        {"one space before the number is too few", "ТЕГ", "Вася 1 ТЕГ 10 (2) 30 (4)", ""},
        {"fleet on a later line is not found", "ТЕГ", "Вася  1 ТЕГ 10 (2)\nфлот 30 (4)", ""},
        {"fleet on a later line is not found (CR LF)", "ТЕГ", "Вася  1 ТЕГ 10 (2)\r\nфлот 30 (4)", ""},
        {"two members", "ТЕГ", "Вася  1 ТЕГ 10 (2) 30 (4)\nПетя  2 ТЕГ 11 (3) 31 (5)\n",
         "Вася\t10\t2\t30\t4\r\nПетя\t11\t3\t31\t5\r\n"},
        {"empty page", "ТЕГ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AllianceStats stats = allianceStats(c.tag, c.page);
        EXPECT_TRUE(stats.ok);
        EXPECT_EQ(stats.table, c.lines.empty() ? std::string() : kHeader + std::string(c.lines));
        std::size_t lines = 0;
        for (std::size_t at = c.lines.find("\r\n"); at != std::string_view::npos; at = c.lines.find("\r\n", at + 2))
            ++lines;
        EXPECT_EQ(stats.members, lines);
    }
}

TEST(AllianceStats, InvalidTagsFailBeforeAnythingIsWritten)
{
    for (const char* tag : {"(", ")", "[ТЕГ", "**", "ТЕГ{2,1}", "(?", "(?<", "\\C", "\xff"}) {
        SCOPED_TRACE(tag);
        const AllianceStats stats = allianceStats(tag, "Вася  1 ТЕГ 10 (2) 30 (4)");
        EXPECT_FALSE(stats.ok);
        EXPECT_EQ(stats.members, 0u);
        EXPECT_EQ(stats.table, "");
    }
}

TEST(AllianceStats, RunawayTagFailsOnTheMatchLimitAndKeepsTheMembersBefore)
{
    // "(a+)+$" against 40 a's and no end: 2^40 ways to split the run, each one tried before giving up.
    const std::string runaway = "Петя  2 " + std::string(40, 'a') + "b 11 (3) 31 (5)\n";
    struct Case
    {
        const char* name;
        const char* tag;
        std::string page;
        std::size_t members;
    };
    const Case cases[] = {
        {"nested repeat", "(a+)+$", runaway, 0},
        {"nested repeat after a member", "(?:ТЕГ|(a+)+$)", "Вася  1 ТЕГ 10 (2) 30 (4)\n" + runaway, 1},
        {"alternatives of one another", "(a|aa)+$", runaway, 0},
        {"a long line", "(?:a|a)*x", "Петя  2 " + std::string(100'000, 'a') + " 11 (3) 31 (5)\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AllianceStats stats = allianceStats(c.tag, c.page);
        EXPECT_FALSE(stats.ok);
        EXPECT_EQ(stats.members, c.members);
        EXPECT_EQ(stats.table, c.members == 0 ? std::string() : kHeader + "Вася\t10\t2\t30\t4\r\n");
    }
}

TEST(AllianceStats, APageThatIsNotUtf8Fails)
{
    const AllianceStats stats = allianceStats("ТЕГ", "Вася  1 ТЕГ 10 (2) 30 (4)\xff");
    EXPECT_FALSE(stats.ok);
    EXPECT_EQ(stats.table, "");
}

} // namespace
} // namespace talvir::intake
