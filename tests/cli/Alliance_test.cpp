// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli alliance, run as a user runs it: a statistics page from a file or standard input, the member
// table on standard output byte for byte, messages on standard error, the exit code.
#include "support/CliRun.h"
#include "support/RecordDump.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir {
namespace {

using test::CliRun;
using test::runCli;

const std::string kHeader = "Имя игрока\tОчков\tОчков(поз)\tФлот\tФлот(поз)\r\n";
const std::string kFailed = "Не удалось обработать доклад.\n";
const std::string kUsage = "Использование: talvir-cli alliance --tag TAG [FILE]\n";

std::string fixturePath()
{
    return std::string(TALVIR_TEST_DATA) + "/alliance-page.txt";
}

std::string crlf(const std::string& lf)
{
    std::string text;
    for (const char c : lf)
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

TEST(AllianceCommand, PrintsExactlyTheMemberTable)
{
    const std::string page = test::readTestData("alliance-page.txt");
    const std::string members = kHeader + "Вася (I)(B)\t150000\t1\t90000\t2\r\n"
                                          "Коля (РО)\t90000\t3\t120000\t1\r\n"
                                          "Даша (iI)(РО)(B)\t70000\t5\t500\t10\r\n";
    const std::string loners = kHeader + "Маша\t80000\t4\t1000\t9\r\n";
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"file with LF", {"alliance", "--tag", "ТЕГ", fixturePath()}, "", members},
        {"standard input with CR LF", {"alliance", "--tag", "тег"}, crlf(page), members},
        {"standard input named -", {"alliance", "--tag=  ТЕГ ", "-"}, page, members},
        {"empty tag", {"alliance", "--tag", "", fixturePath()}, "", loners},
        {"empty tag with =", {"alliance", "--tag=", fixturePath()}, "", loners},
        {"a tag that looks like an option", {"alliance", "--tag", "--", fixturePath()}, "", ""},
        {"nobody of the alliance", {"alliance", "--tag", "НИКТО", fixturePath()}, "", ""},
        {"empty page", {"alliance", "--tag", "ТЕГ"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args, c.input);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(AllianceCommand, InvalidOrRunawayTagPrintsNothingAndFails)
{
    const std::string runaway = "Петя  2 " + std::string(40, 'a') + "b 11 (3) 31 (5)\n";
    struct Case
    {
        const char* name;
        std::string tag;
        std::string input;
    };
    const Case cases[] = {
        {"unbalanced group", "(ТЕГ", test::readTestData("alliance-page.txt")},
        {"runaway", "(a+)+$", runaway},
        {"runaway after a member", "(?:ТЕГ|(a+)+$)", "Вася  1 ТЕГ 10 (2) 30 (4)\n" + runaway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli({"alliance", "--tag", c.tag}, c.input);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, kFailed);
    }
}

TEST(AllianceCommand, WrongArgumentsAndUnreadablePages)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"no tag", {"alliance", fixturePath()}, "", kUsage},
        {"tag without value", {"alliance", "--tag"}, "", kUsage},
        {"tag twice", {"alliance", "--tag", "a", "--tag", "b"}, "", kUsage},
        {"unknown option", {"alliance", "--tag", "a", "--uni", "3"}, "", kUsage},
        {"two files", {"alliance", "--tag", "a", fixturePath(), fixturePath()}, "", kUsage},
        {"missing file",
         {"alliance", "--tag", "a", "/nonexistent/stats.txt"},
         "",
         "Не удалось открыть файл \"/nonexistent/stats.txt\".\n"},
        {"not UTF-8",
         {"alliance", "--tag", "a"},
         "Вася  1 a 10 (2) 30 (4)\xff\n",
         "Стандартный ввод не в кодировке UTF-8.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args, c.input);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(AllianceCommand, OutputThatDoesNotGetThroughIsAFailure)
{
    const CliRun run = runCli({"alliance", "--tag", "ТЕГ", fixturePath()}, "", "/dev/full");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Не удалось записать стандартный вывод.\n");
}

} // namespace
} // namespace talvir
