// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli query and the values of its number options: what the reports tab would quietly repair (an
// amount of 0, a fraction, a number beyond its range, a text that is no date) is refused with exit 2 and a
// message naming the option; the edges of each accepted range run the query.
#include "browse/ArchiveFixture.h"
#include "storage/SettingsStore.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir {
namespace {

using test::CliRun;

const std::string kWholeDistance = "; нужно целое число от 1 до 2147483647.\n";
const std::string kWholeCount = "; нужно целое число от 0 до 32767.\n";
const std::string kDate = "; нужна дата, например 27/6/2009, 27.06.2009 или 2009-06-27.\n";

class QueryValues : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        test::storeReports(m_db.path(), {{.galaxy = 1,
                                          .system = 100,
                                          .position = 6,
                                          .date = "2026-06-15 11:30:00",
                                          .nic = "Анна",
                                          .planetName = "Соседка",
                                          .metal = 5}});
    }
    CliRun query(const std::vector<std::string>& more) const
    {
        std::vector<std::string> args{"query",   "--db",  m_db.path().string(), "--uni", "3", "--own",
                                      "1:100:5", "--now", "2026-06-15 12:00:00"};
        args.insert(args.end(), more.begin(), more.end());
        return test::runCli(args);
    }
    static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    test::TempDatabase m_db;
};

TEST_F(QueryValues, ValuesTheWindowWouldRepairAreRefusedByName)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        // The shipped settings row selects by distance: --amount is a distance then.
        {"distance 0", {"--amount", "0"}, "Неверное значение --amount: «0»" + kWholeDistance},
        {"negative distance",
         {"--select", "distance", "--amount", "-5"},
         "Неверное значение --amount: «-5»" + kWholeDistance},
        {"fraction", {"--amount=2.5"}, "Неверное значение --amount: «2.5»" + kWholeDistance},
        {"beyond 32 bits", {"--amount", "2147483648"}, "Неверное значение --amount: «2147483648»" + kWholeDistance},
        {"letters", {"--amount", "много"}, "Неверное значение --amount: «много»" + kWholeDistance},
        {"empty", {"--amount", ""}, "Неверное значение --amount: «»" + kWholeDistance},
        {"exponent", {"--amount", "1e3"}, "Неверное значение --amount: «1e3»" + kWholeDistance},
        {"every planet, below 0",
         {"--select", "all", "--amount", "-1"},
         "Неверное значение --amount: «-1»; нужно целое число от 0 до 2147483647.\n"},
        {"galaxies below 0",
         {"--select", "galaxies", "--amount", "-1"},
         "Неверное значение --amount: «-1»" + kWholeCount},
        {"systems beyond 16 bits",
         {"--select", "systems", "--amount", "32768"},
         "Неверное значение --amount: «32768»" + kWholeCount},
        {"systems fraction",
         {"--select", "systems", "--amount", "1.5"},
         "Неверное значение --amount: «1.5»" + kWholeCount},
        {"hours below 0",
         {"--time", "hours", "--time-amount", "-1"},
         "Неверное значение --time-amount: «-1»" + kWholeCount},
        {"minutes fraction",
         {"--time", "minutes", "--time-amount", "2.5"},
         "Неверное значение --time-amount: «2.5»" + kWholeCount},
        {"days beyond 16 bits",
         {"--time", "days", "--time-amount", "40000"},
         "Неверное значение --time-amount: «40000»" + kWholeCount},
        {"hours letters",
         {"--time", "hours", "--time-amount", "x"},
         "Неверное значение --time-amount: «x»" + kWholeCount},
        // HourOffset - N must stay within 16 bits: with the offset -5, N reaches 32763.
        {"hours beyond the offset",
         {"--offset", "-5", "--time", "hours", "--time-amount", "32764"},
         "Неверное значение --time-amount: «32764»; нужно целое число от 0 до 32763.\n"},
        {"calendar letters",
         {"--time", "calendar", "--time-amount", "завтра"},
         "Неверное значение --time-amount: «завтра»" + kDate},
        {"calendar no such day",
         {"--time", "calendar", "--time-amount", "31/2/2026"},
         "Неверное значение --time-amount: «31/2/2026»" + kDate},
        {"calendar a number",
         {"--time", "calendar", "--time-amount", "5"},
         "Неверное значение --time-amount: «5»" + kDate},
        {"offset letters",
         {"--offset", "abc"},
         "Неверное значение --offset: «abc»; нужно целое число от -32768 до 32767.\n"},
        {"offset beyond 16 bits",
         {"--offset", "40000"},
         "Неверное значение --offset: «40000»; нужно целое число от -32768 до 32767.\n"},
        {"offset below 16 bits",
         {"--offset", "-32769"},
         "Неверное значение --offset: «-32769»; нужно целое число от -32768 до 32767.\n"},
        {"offset fraction",
         {"--offset", "2.5"},
         "Неверное значение --offset: «2.5»; нужно целое число от -32768 до 32767.\n"},
        {"page 0", {"--page", "0"}, "Неверное значение --page: «0»; нужно целое число не меньше 1.\n"},
        {"page negative", {"--page", "-1"}, "Неверное значение --page: «-1»; нужно целое число не меньше 1.\n"},
        {"page fraction", {"--page", "1.5"}, "Неверное значение --page: «1.5»; нужно целое число не меньше 1.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = query(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(QueryValues, TheAmountIsReadForTheStoredModeWhenNoneIsGiven)
{
    // Stored: by galaxies. A distance of 40000 would be a fine amount, a galaxy count of 40000 is not.
    ASSERT_TRUE(storage::SettingsStore(m_db.path())
                    .writeDefaults({.timeUnit = 0,
                                    .timeAmount = 1,
                                    .selectionMode = 1,
                                    .selectionValue = 2,
                                    .sortKey = 1,
                                    .sortDirection = 1}));
    const CliRun counts = query({"--amount", "40000"});
    EXPECT_EQ(counts.code, 2);
    EXPECT_EQ(counts.err, "Неверное значение --amount: «40000»" + kWholeCount);
    const CliRun distance = query({"--amount", "40000", "--select", "distance"});
    EXPECT_EQ(distance.code, 0) << distance.err;
    EXPECT_EQ(firstLine(distance.out), "От планеты [1:100:5]  С расстояние до 40000 сортировка По времени По убыванию");
}

TEST_F(QueryValues, TheEdgesOfEachRangeRunTheQuery)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string description;
        int code;
    };
    const Case cases[] = {
        {"no galaxy either side",
         {"--select", "galaxies", "--amount", "0"},
         "От планеты [1:100:5]  От координат 1:100:5 до 1:100:5  сортировка По времени По убыванию",
         0},
        // The count reaches past the last system from any own planet; the range stops at 1 and 499.
        {"every system",
         {"--select", "systems", "--amount", "32767"},
         "От планеты [1:100:5]  От координат 1:1:5 до 1:499:5  сортировка По времени По убыванию",
         0},
        {"every galaxy",
         {"--select=galaxies", "--amount=32767"},
         "От планеты [1:100:5]  От координат 1:100:5 до 9:100:5  сортировка По времени По убыванию",
         0},
        {"the largest distance",
         {"--select", "distance", "--amount", "2147483647"},
         "От планеты [1:100:5]  С расстояние до 2147483647 сортировка По времени По убыванию",
         0},
        {"the smallest distance",
         {"--select", "distance", "--amount", "1"},
         "От планеты [1:100:5]  С расстояние до 1 сортировка По времени По убыванию",
         1},
        {"no hours",
         {"--time", "hours", "--time-amount", "0", "--select", "all"},
         "От планеты [1:100:5]  за время с 15.06.2026 12:00:00 по 15.06.2026 12:00:00 От координат 1:1:1 до "
         "9:499:15  сортировка По времени По убыванию",
         1},
        {"the lowest offset",
         {"--offset", "-32768", "--time", "hours", "--time-amount", "0", "--select", "all"},
         "",
         0},
        {"hours up to the offset's limit", {"--offset", "-5", "--time", "hours", "--time-amount", "32763"}, "", 0},
        {"a calendar date with dots",
         {"--time", "calendar", "--time-amount", "15.06.2026", "--select", "all"},
         "От планеты [1:100:5]  за время с 15.06.2026 по 15.06.2026 12:00:00 От координат 1:1:1 до 9:499:15  "
         "сортировка По времени По убыванию",
         0},
        {"the highest offset", {"--offset", "32767"}, "", 0},
        {"the first page", {"--page", "1"}, "", 0},
        {"every planet takes any count", {"--select", "all", "--amount", "0"}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = query(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(run.err, c.code == 0 ? "" : "Не удалось обнаружить докладов.\n");
        if (!c.description.empty()) {
            EXPECT_EQ(firstLine(run.out), c.description);
        }
        // A found row follows the description.
        EXPECT_EQ(run.out.find("\tСоседка\t") != std::string::npos, c.code == 0) << run.out;
    }
}

} // namespace
} // namespace talvir
