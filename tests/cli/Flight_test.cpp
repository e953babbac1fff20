// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli flight, run as a user runs it: the built program, its exit code and both output streams.
#include "support/CliRun.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace talvir {
namespace {

using test::CliRun;

CliRun flight(std::vector<std::string> args)
{
    args.insert(args.begin(), "flight");
    return test::runCli(args);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string dashes(const char* distance, const char* total)
{
    std::string text = std::string("Расстояние\t") + distance + "\nВсего\t" + total + "\n";
    for (int percent = 100; percent >= 10; percent -= 10)
        text += std::to_string(percent) + "%\t--:--:--\t--:--:--\t--\t--\t--\tyellow yellow yellow yellow yellow\n";
    return text;
}

TEST(FlightCommand, OneSmallTransportNextDoorPrintsTheWholeTab)
{
    const CliRun run = flight({"--from", "0:0:0", "--to", "0:0:0", "--ships", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "Расстояние\t5\n"
                       "Всего\t0\n"
                       "100%\t0:06:00\t0:12:00\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "90%\t0:06:39\t0:13:18\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "80%\t0:07:28\t0:14:56\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "70%\t0:08:30\t0:17:00\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "60%\t0:09:53\t0:19:46\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "50%\t0:11:50\t0:23:40\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "40%\t0:14:45\t0:29:30\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "30%\t0:19:37\t0:39:14\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "20%\t0:29:20\t0:58:40\t1\t4999\t-4999\tgreen green green green yellow\n"
                       "10%\t0:58:30\t1:57:00\t1\t4999\t-4999\tgreen green green green yellow\n");
}

TEST(FlightCommand, EachValueIsTheTextOfItsField)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string first;
    };
    const Case cases[] = {
        {"no ships: dashes, distance and total", {"--from", "1:100:5", "--to", "1:90:5", "--resources", "1,2,3"}, ""},
        {"\"00\" recycler slows the transport",
         {"--from", "0:0:0", "--to", "0:0:0", "--ships", "1,,,,,,00"},
         "100%\t0:09:23\t0:18:46\t1\t4999\t-4999\tgreen green green green yellow"},
        {"\" 0\" small transport alone carries nothing",
         {"--from=0:0:0", "--to=0:0:0", "--ships= 0", "--resources=10,20,30"},
         "100%\t0:06:00\t0:12:00\t1\t0\t60\tnone none none yellow yellow"},
        {"a fraction after a point",
         {"--from", "0:0:0", "--to", "0:0:0", "--ships", "0,0,1.37", "--resources", "4"},
         "100%\t0:03:51\t0:07:42\t1\t67,5\t-65,5\tgreen green green green yellow"},
        {"impulse 5 switches the small transport",
         {"--from", "1:100:5", "--to", "1:90:5", "--engines", "0,5,0", "--ships", "1"},
         "100%\t1:18:58\t2:37:56\t13\t4987\t-4987\tgreen green green green yellow"},
        {"universe speed 2",
         {"--from", "0:0:0", "--to", "0:0:0", "--ships", "1", "--speed", "2"},
         "100%\t0:03:00\t0:06:00\t1\t4999\t-4999\tgreen green green green yellow"},
        {"fuel beyond the hold",
         {"--from", "1:1:1", "--to", "4:1:1", "--ships", "0,0,0,0,0,0,0,0,1"},
         "100%\t11:54:36\t23:49:12\t6858\t-6358\t0\tred red red red yellow"},
        {"time × universe speed 10: the times, no fuel",
         {"--from", "0:0:0", "--to", "0:0:0", "--engines", "90,0,0", "--ships", "0,0,0,0,0,0,0,1", "--speed", "2"},
         "100%\t0:00:05\t0:00:10\t--\t--\t--\tyellow yellow yellow yellow yellow"},
        {"large resources keep all their digits",
         {"--from", "0:0:0", "--to", "0:0:0", "--ships", "0,1", "--resources", "50000000000000,1,0"},
         "100%\t0:04:56\t0:09:52\t1\t24999\t24999999975001,5\tgreen green green green red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = flight(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        const auto out = lines(run.out);
        ASSERT_EQ(out.size(), 12u);
        if (c.first.empty())
            EXPECT_EQ(run.out, dashes("3650", "6"));
        else
            EXPECT_EQ(out[2], c.first);
    }
}

TEST(FlightCommand, UnusableSpeedOrLevelsStillPrintTheTabAndFail)
{
    const CliRun speed = flight({"--from", "1:100:5", "--to", "1:90:5", "--ships", "1", "--speed", "0"});
    EXPECT_EQ(speed.code, 1);
    EXPECT_EQ(speed.out, dashes("3650", "0"));
    EXPECT_EQ(speed.err, "Скорость вселенной «0» не подходит: нужно целое число не меньше 1 (вкладка «Вселенная»).\n");

    const CliRun levels =
        flight({"--from", "0:0:0", "--to", "0:0:0", "--ships", "1", "--engines", "-1,0,1001", "--resources", "7"});
    EXPECT_EQ(levels.code, 1);
    EXPECT_EQ(levels.out, dashes("5", "7"));
    EXPECT_EQ(levels.err, "Уровень двигателя «Реактивный» должен быть от 0 до 1000, а не «-1».\n"
                          "Уровень двигателя «Гиперпространственный» должен быть от 0 до 1000, а не «1001».\n");
}

TEST(FlightCommand, WrongArgumentsShowTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--from", "1:1:1"},
        {"--from", "1:1", "--to", "1:1:1"},
        {"--from", "1:1:1:1", "--to", "1:1:1"},
        {"--from", "1:1:1", "--to", "1:1:1", "--ships", "1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
        {"--from", "1:1:1", "--to", "1:1:1", "--engines", "1,2,3,4"},
        {"--from", "1:1:1", "--to", "1:1:1", "--resources", "1,2,3,4"},
        {"--from", "1:1:1", "--to", "1:1:1", "--speed"},
        {"--from", "1:1:1", "--to", "1:1:1", "--fleet", "1"},
        {"--from", "1:1:1", "--to", "1:1:1", "--from", "2:2:2"},
        {"--from", "1:1:1", "--to", "1:1:1", "extra"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliRun run = flight(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("Использование: talvir-cli flight --from G:S:P --to G:S:P", 0), 0u) << run.err;
    }
}

TEST(FlightCommand, NegativeShipCountsOrResourcesAreRefusedByName)
{
    // The calculator would print negative fuel and capacity for them; the command names the option instead.
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {"a small transport",
         {"--ships", "-1"},
         "Неверное значение --ships: «-1» («Малый транспорт»); нужно число не меньше 0.\n"},
        {"a fraction of a probe",
         {"--ships=1,,,,,,,-0.5"},
         "Неверное значение --ships: «-0.5» («Шпионский зонд»); нужно число не меньше 0.\n"},
        {"the last ship",
         {"--ships", "0,0,0,0,0,0,0,0,0,0,0,0,-3"},
         "Неверное значение --ships: «-3» («Звезда смерти»); нужно число не меньше 0.\n"},
        {"metal",
         {"--ships", "1", "--resources", "-100"},
         "Неверное значение --resources: «-100» («Металл»); нужно число не меньше 0.\n"},
        {"deuterium",
         {"--resources", "1,2, -3 "},
         "Неверное значение --resources: « -3 » («Деитерей»); нужно число не меньше 0.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--from", "1:100:5", "--to", "1:90:5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = flight(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    // Zero written with a sign, and texts the calculator turns into 0, still run as the tab runs them.
    for (const char* value : {"-0", "x", ""}) {
        SCOPED_TRACE(value);
        const CliRun run = flight({"--from", "0:0:0", "--to", "0:0:0", "--ships", "1", "--resources", value});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(lines(run.out).size(), 12u);
    }
}

TEST(FlightCommand, OutputThatCannotBeWrittenIsAFailure)
{
    const CliRun run = test::runCli({"flight", "--from", "0:0:0", "--to", "0:0:0", "--ships", "1"}, "", "/dev/full");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Не удалось записать стандартный вывод.\n");
}

} // namespace
} // namespace talvir
