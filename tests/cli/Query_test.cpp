// talvir-cli query, run as a user runs it: the built program on a temporary archive, its exit code and both
// output streams.
#include "browse/ArchiveFixture.h"
#include "storage/Stores.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talvir {
namespace {

namespace fs = std::filesystem;

const std::string kNotFound = "Не удалось обнаружить докладов.\n";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct CliRun
{
    int code = -1;
    std::string out;
    std::string err;
};

CliRun runQuery(const test::TempDatabase& scratch, const std::vector<std::string>& args)
{
    const fs::path out = scratch.directory() / "out";
    const fs::path err = scratch.directory() / "err";
    std::string command = shellQuoted(TALVIR_CLI_PATH) + " query";
    for (const auto& arg : args) {
        command += ' ';
        command += shellQuoted(arg);
    }
    command += " </dev/null >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
    const int status = std::system(command.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

class QueryCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::storeReports(
            m_db.path(),
            {
                {.galaxy = 1, .system = 90, .position = 5, .date = "2026-06-15 11:30:00", .nic = "O'Neil",
                 .metka = "ферма", .planetName = "Колония", .metal = 368769779, .crystal = 20, .deuterium = 30,
                 .energy = 40, .assaultPower = 10000000000.0, .defencePower = 2.5},
                {.galaxy = 1, .system = 101, .position = 5, .date = "2026-06-15 09:00:00", .nic = "Анна",
                 .planetName = "Дом", .metal = 5},
                {.galaxy = 3, .system = 1, .position = 1, .date = "2026-06-15 10:00:00", .nic = "Анна",
                 .planetName = "Далёкая", .metal = 7},
                {.galaxy = 1, .system = 100, .position = 5, .date = "2026-06-14 08:00:00", .nic = "Вера",
                 .planetName = "Соседка", .metal = 1, .uni = 4},
            });
    }

    std::vector<std::string> base(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args{"--db", m_db.path().string(), "--uni", "3", "--own", "1:100:5",
                                      "--now", "2026-06-15 12:00:00"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    test::TempDatabase m_db;
};

const std::string kColony = "1\t1750\t1\t90\t5\tКолония\tO'Neil\tферма\t368769779\t20\t30\t40\t10000000000\t2.5\t"
                            "15.06.2026 11:30:00\n";
const std::string kHome = "2\t2795\t1\t101\t5\tДом\tАнна\t--\t5\t0\t0\t0\t0\t0\t15.06.2026 09:00:00\n";
const std::string kFar = "3\t40000\t3\t1\t1\tДалёкая\tАнна\t--\t7\t0\t0\t0\t0\t0\t15.06.2026 10:00:00\n";

TEST_F(QueryCommand, DefaultsOfTheShippedSettingsRow)
{
    // Distance below 20001, every time, sorted by time, newest first.
    const CliRun run = runQuery(m_db, base());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "От планеты [1:100:5]  С расстояние до 20001 сортировка По времени По убыванию\n" + kColony + kHome);
}

TEST_F(QueryCommand, DefaultsFollowTheStoredSettings)
{
    // Hours, 3 of them, everything, by metal ascending, offset +1: the window starts two hours ago and ends
    // at the server's now, an hour after the local one.
    storage::SettingsStore settings(m_db.path());
    ASSERT_TRUE(settings.writeDefaults({.timeUnit = 1, .timeAmount = 3, .selectionMode = 0, .selectionValue = 5,
                                        .sortKey = 7, .sortDirection = 0}));
    ASSERT_TRUE(settings.writeHourOffset(1));
    CliRun run = runQuery(m_db, base());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "От планеты [1:100:5]  за время с 15.06.2026 10:00:00 по 15.06.2026 13:00:00 От координат "
                       "1:1:1 до 9:499:15  сортировка По металлу По возрастанию\n" +
                           kFar + kColony);
    // An option wins over the stored value.
    run = runQuery(m_db, base({"--offset", "0"}));
    EXPECT_EQ(run.out, "От планеты [1:100:5]  за время с 15.06.2026 09:00:00 по 15.06.2026 12:00:00 От координат "
                       "1:1:1 до 9:499:15  сортировка По металлу По возрастанию\n" +
                           kHome + kFar + kColony);
}

TEST_F(QueryCommand, Options)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {"everything by distance",
         {"--select", "all", "--sort", "distance", "--direction", "ascending"},
         "От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  сортировка По расстоянию По возрастанию\n" + kColony +
             kHome + kFar},
        {"player with an apostrophe",
         {"--select", "all", "--filter", "players", "--value", "O'Neil"},
         "От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  из Игроки по O'Neil сортировка По времени По "
         "убыванию\n" +
             kColony},
        {"systems around the own planet",
         {"--select=systems", "--amount=1", "--sort=planets", "--direction=ascending"},
         "От планеты [1:100:5]  От координат 1:99:5 до 1:101:5  сортировка По планетам По возрастанию\n" + kHome},
        {"marks",
         {"--select", "galaxies", "--amount", "2", "--filter", "marks", "--value", "ферма", "--sort", "metal"},
         "От планеты [1:100:5]  От координат 1:100:5 до 3:100:5  из Метки по ферма сортировка По металлу По "
         "убыванию\n" +
             kColony},
        {"calendar",
         {"--select", "all", "--time", "calendar", "--time-amount", "15/6/2026", "--sort", "time"},
         "От планеты [1:100:5]  за время с 15/6/2026 по 15.06.2026 12:00:00 От координат 1:1:1 до 9:499:15  "
         "сортировка По времени По убыванию\n" +
             kColony + kFar + kHome},
        {"unreadable amount taken as 1",
         {"--amount", "много", "--select", "distance", "--time", "minutes", "--time-amount", "45"},
         "От планеты [1:100:5]  за время с 15.06.2026 11:15:00 по 15.06.2026 12:00:00 С расстояние до 1 "
         "сортировка По времени По убыванию\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runQuery(m_db, base(c.args));
        const bool found = c.out.find('\t') != std::string::npos;
        EXPECT_EQ(run.code, found ? 0 : 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, found ? "" : kNotFound);
    }
}

TEST_F(QueryCommand, NothingFound)
{
    const CliRun run = runQuery(m_db, base({"--filter", "players", "--value", "Никто"}));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, kNotFound);
    EXPECT_EQ(run.out, "От планеты [1:100:5]  С расстояние до 20001 из Игроки по Никто сортировка По времени По "
                       "убыванию\n");
}

TEST_F(QueryCommand, WrongArguments)
{
    const std::string db = m_db.path().string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--db", db, "--uni", "3"},
        {"--db", db, "--own", "1:100:5"},
        {"--uni", "3", "--own", "1:100:5"},
        {"--db", db, "--uni", "3", "--own", "1:100"},
        {"--db", db, "--uni", "3", "--own", "1:100:5:7"},
        {"--db", db, "--uni", "3", "--own", "1:сто:5"},
        {"--db", db, "--uni", "три", "--own", "1:100:5"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--sort", "moon"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--select", "everything"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--direction", "up"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--offset", "abc"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--offset", "40000"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--colour", "red"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "extra"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--sort"},
        {"--db", db, "--uni", "3", "--uni", "4", "--own", "1:100:5"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const CliRun run = runQuery(m_db, args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("Использование: talvir-cli query --db PATH --uni N --own G:S:P", 0), 0u) << run.err;
    }
}

TEST_F(QueryCommand, MissingOrForeignArchive)
{
    test::TempDatabase missing(test::TempDatabase::Missing);
    CliRun run = runQuery(m_db, {"--db", missing.path().string(), "--uni", "3", "--own", "1:100:5"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Файл базы данных \"" + missing.path().string() + "\" не найден.\n");
    EXPECT_FALSE(fs::exists(missing.path())); // a query never creates an archive

    test::TempDatabase foreign(test::TempDatabase::Missing);
    foreign.writeRaw("просто текст, не база данных\n");
    run = runQuery(m_db, {"--db", foreign.path().string(), "--uni", "3", "--own", "1:100:5"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(foreign.path().filename().string()), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_EQ(foreign.readRaw(), "просто текст, не база данных\n");
}

} // namespace
} // namespace talvir
