// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli query, run as a user runs it: the built program on a temporary archive, its exit code and both
// output streams.
#include "browse/ArchiveFixture.h"
#include "storage/SettingsStore.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// The tab-separated cells of one output line.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

// The report lines of a query's output (the description line left out), split into their fields.
std::vector<std::vector<std::string>> resultRows(const std::string& out)
{
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    std::vector<std::vector<std::string>> rows;
    while (std::getline(lines, line))
        rows.push_back(fields(line));
    return rows;
}

class QueryCommand : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        test::storeReports(m_db.path(), {
                                            {.galaxy = 1,
                                             .system = 90,
                                             .position = 5,
                                             .date = "2026-06-15 11:30:00",
                                             .nic = "O'Neil",
                                             .metka = "ферма",
                                             .planetName = "Колония",
                                             .metal = 368769779,
                                             .crystal = 20,
                                             .deuterium = 30,
                                             .energy = 40,
                                             .assaultPower = 10000000000.0,
                                             .defencePower = 2.5},
                                            {.galaxy = 1,
                                             .system = 101,
                                             .position = 5,
                                             .date = "2026-06-15 09:00:00",
                                             .nic = "Анна",
                                             .planetName = "Дом",
                                             .metal = 5},
                                            {.galaxy = 3,
                                             .system = 1,
                                             .position = 1,
                                             .date = "2026-06-15 10:00:00",
                                             .nic = "Анна",
                                             .planetName = "Далёкая",
                                             .metal = 7},
                                            {.galaxy = 1,
                                             .system = 100,
                                             .position = 5,
                                             .date = "2026-06-14 08:00:00",
                                             .nic = "Вера",
                                             .planetName = "Соседка",
                                             .metal = 1,
                                             .uni = 4},
                                        });
    }

    std::vector<std::string> base(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args{"--db",  m_db.path().string(), "--uni", "3", "--own", "1:100:5",
                                      "--now", "2026-06-15 12:00:00"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    test::TempDatabase m_db;
};

// The loot columns as plain whole numbers (184384914.5 goes to 184384914), no universe: no hours; then the
// sections the report held, the empty sender, and the fleet and defence the list counts (2.5 goes to 2), each
// the report's own (no older report beside it).
const std::string kColony = "1\t3650\t1\t90\t5\tКолония\tO'Neil\tферма\t368769779\t20\t30\t40\t10000000000\t2.5\t"
                            "15.06.2026 11:30:00\t184384914\t7376\t--\tfd\t\t10000000000\t\t2\t\n";
const std::string kHome =
    "2\t2795\t1\t101\t5\tДом\tАнна\t--\t5\t0\t0\t0\t0\t0\t15.06.2026 09:00:00\t2\t1\t--\tfd\t\t0\t\t0\t\n";
const std::string kFar =
    "3\t40000\t3\t1\t1\tДалёкая\tАнна\t--\t7\t0\t0\t0\t0\t0\t15.06.2026 10:00:00\t4\t1\t--\tfd\t\t0\t\t0\t\n";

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
    ASSERT_TRUE(settings.writeDefaults(
        {.timeUnit = 1, .timeAmount = 3, .selectionMode = 0, .selectionValue = 5, .sortKey = 7, .sortDirection = 0}));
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
         "От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  сортировка По расстоянию По возрастанию\n" + kHome +
             kColony + kFar},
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
        {"distance 1 in the last 45 minutes",
         {"--amount", "1", "--select", "distance", "--time", "minutes", "--time-amount", "45"},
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

// The alliance filter and order are the command line's own: the window's lists do not offer them.
TEST_F(QueryCommand, AlliancesFilterAndOrder)
{
    const CliRun run = runQuery(
        m_db, base({"--filter", "alliances", "--value", "Никто", "--sort", "alliances", "--direction", "ascending"}));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, kNotFound);
    EXPECT_EQ(run.out, "От планеты [1:100:5]  С расстояние до 20001 из Альянсы по Никто сортировка По альянсам По "
                       "возрастанию\n");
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
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--filter", "clans"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--time", "years"},
        {"--db", db, "--uni", "3", "--own", "1:100:5", "--sort", "По металлу"},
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
    EXPECT_EQ(run.err, "Файл базы данных «" + missing.path().string() + "» не найден.\n");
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

// The list's pages with PageSize 50: 51 rows each. 120 reports one system apart from [1:100:5] upwards, so
// the distance order is the ID order.
TEST_F(QueryCommand, PagesAsTheListShowsThem)
{
    std::vector<test::StoredReport> reports;
    for (int i = 0; i < 120; ++i)
        reports.push_back({.galaxy = 2,
                           .system = 1 + i,
                           .position = 1,
                           .date = "2026-06-15 08:00:00",
                           .nic = "Игрок",
                           .planetName = "П" + std::to_string(i + 1),
                           .uni = 5});
    test::storeReports(m_db.path(), reports);
    auto args = [&](const std::string& page) {
        return std::vector<std::string>{"--db",        m_db.path().string(), "--uni",  "5",      "--own",
                                        "2:1:1",       "--select",           "all",    "--sort", "distance",
                                        "--direction", "ascending",          "--page", page};
    };
    const std::string description =
        "От планеты [2:1:1]  От координат 1:1:1 до 9:499:15  сортировка По расстоянию По возрастанию\n";
    auto names = [](const std::string& out) {
        std::vector<std::string> planets;
        std::istringstream lines(out);
        std::string line;
        std::getline(lines, line); // the description
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');)
                fields.push_back(cell);
            planets.push_back(fields.at(5));
        }
        return planets;
    };
    struct Case
    {
        std::string page;
        std::string firstName, lastName;
        std::size_t rows;
    };
    for (const Case& c : {Case{"1", "П1", "П51", 51}, Case{"2", "П52", "П102", 51}, Case{"3", "П103", "П120", 18}}) {
        SCOPED_TRACE(c.page);
        const CliRun run = runQuery(m_db, args(c.page));
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(description, 0), 0u);
        const auto planets = names(run.out);
        ASSERT_EQ(planets.size(), c.rows);
        EXPECT_EQ(planets.front(), c.firstName);
        EXPECT_EQ(planets.back(), c.lastName);
    }
    // Past the end: the description alone and the nothing-found failure.
    for (const char* page : {"4", "1000000000000"}) {
        const CliRun run = runQuery(m_db, args(page));
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, description);
        EXPECT_EQ(run.err, kNotFound);
    }
    for (const char* page : {"0", "-1", "два", ""}) {
        SCOPED_TRACE(page);
        const CliRun run = runQuery(m_db, args(page));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
    }
}

// --latest: of each planet only its newest report among the selected ones; --sort profit: by the loot per hour
// from --own with the registered universe's speed and combustion drive, the figure in the last column.
TEST_F(QueryCommand, LatestReportsAndLootPerHour)
{
    test::storeReports(m_db.path(), {
                                        // An older report of Колония (1:90:5): gone with --latest.
                                        {.galaxy = 1,
                                         .system = 90,
                                         .position = 5,
                                         .date = "2026-06-15 07:00:00",
                                         .planetName = "Колония",
                                         .metal = 900000000},
                                        // The moon beside it is a planet of its own.
                                        {.galaxy = 1,
                                         .system = 90,
                                         .position = 5,
                                         .date = "2026-06-15 06:00:00",
                                         .planetName = "Луна",
                                         .metal = 100000,
                                         .moon = 1},
                                    });
    CliRun run = runQuery(m_db, base({"--select", "all", "--sort", "time", "--latest"}));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  последние доклады сортировка По времени "
              "По убыванию");
    std::vector<std::string> ids;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        ids.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "3", "2", "6"}));
    EXPECT_EQ(runQuery(m_db, base({"--latest", "--latest"})).code, 2);

    // Speed 2, combustion 4: large transports at 7500 × 1.4 = 10500.
    storage::UniverseStore(m_db.path()).insertUniverse({"3", "2", "4", "0", "0", "0"}, {});
    run = runQuery(m_db, base({"--select", "all", "--sort", "profit", "--direction", "descending"}));
    EXPECT_EQ(run.code, 0) << run.err;
    std::istringstream rows(run.out);
    std::getline(rows, line);
    EXPECT_EQ(line, "От планеты [1:100:5]  От координат 1:1:1 до 9:499:15  сортировка По добыче в час По убыванию");
    std::vector<std::string> profit;
    while (std::getline(rows, line)) {
        const auto cells = fields(line);
        ASSERT_EQ(cells.size(), 24u) << line;
        profit.push_back(cells[0] + " " + cells[17]);
    }
    // Report 5 (450000000 loot) is 3650 away, the distance its row shows as well: one way
    // nearest((3500 × √(36500 / 10500) + 10) / 2) = 3268 s, so 450000000 / (6536 / 3600) = 247858017 an hour,
    // as a plain number (the window shows 2 + [8]). Report 3 (3.5 loot) is 40000 away and comes last.
    ASSERT_EQ(profit.size(), 5u);
    EXPECT_EQ(profit[0], "5 247858017");
    EXPECT_EQ(profit[1], "1 101558398");
    EXPECT_EQ(profit.back().substr(0, 2), "3 ");
}

// A result larger than the pieces the command reads at a time comes out whole, in the list's order, each
// value escaped so that every line keeps its fields.
TEST_F(QueryCommand, LongResultsAreWrittenWholeInOrder)
{
    std::vector<test::StoredReport> reports;
    for (int i = 0; i < 700; ++i)
        reports.push_back({.galaxy = 1,
                           .system = 1 + i % 400,
                           .position = 1 + i % 15,
                           .date = "2026-06-15 08:00:00",
                           .nic = i == 650 ? "Таб\tулятор" : "Игрок",
                           .metal = 1000 + i,
                           .uni = 6});
    test::storeReports(m_db.path(), reports);
    const CliRun run = runQuery(m_db, {"--db", m_db.path().string(), "--uni", "6", "--own", "1:1:1", "--select", "all",
                                       "--sort", "metal", "--direction", "descending"});
    ASSERT_EQ(run.code, 0);
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    std::vector<std::string> ids;
    while (std::getline(lines, line)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 23) << line; // 24 columns
        ids.push_back(line.substr(0, line.find('\t')));
        if (line.find("Таб") != std::string::npos) {
            EXPECT_NE(line.find("\tТаб\\tулятор\t"), std::string::npos) << line;
        }
    }
    ASSERT_EQ(ids.size(), 700u);
    // Metal descending: the last stored report first (IDs 5..704 follow the fixture's four reports).
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], std::to_string(704 - i)) << i;
}

} // namespace
} // namespace talvir

namespace talvir {
namespace {

// Column 19 "Разделы": the sections each report held beyond its resources, `-` for none. The fleet and
// defence columns keep the stored numbers, and the loot per hour stays a plain number, whatever the sections.
TEST_F(QueryCommand, SectionsColumnAndStoredNumbers)
{
    storage::UniverseStore(m_db.path()).insertUniverse({"3", "1", "0", "0", "0", "0"}, {});
    test::storeReports(
        m_db.path(),
        {
            {.galaxy = 2, .date = "2026-06-15 08:00:00", .metal = 2000000, .sections = ""},
            {.galaxy = 2, .date = "2026-06-15 07:00:00", .metal = 2000000, .defencePower = 4000, .sections = "dt"},
            {.galaxy = 2, .date = "2026-06-15 06:00:00", .sections = "fdbt"},
        });
    // Only galaxy 2's system 1, position 1, seen from there.
    const CliRun run = runQuery(m_db, {"--db", m_db.path().string(), "--uni", "3", "--own", "2:1:1", "--select",
                                       "galaxies", "--amount", "0", "--sort", "time", "--now", "2026-06-15 12:00:00"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto rows = resultRows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        ASSERT_EQ(row.size(), 24u);
    EXPECT_EQ(rows[0][18], "-");
    EXPECT_EQ(rows[1][18], "dt");
    EXPECT_EQ(rows[2][18], "fdbt");
    EXPECT_EQ(rows[0][12], "0"); // fleet and defence as stored, not "?"
    EXPECT_EQ(rows[0][13], "0");
    EXPECT_EQ(rows[1][13], "4000");
    // 1000000 loot 5 away at 7500: nearest(3500 × √(50 / 7500) + 10) = 296 s each way.
    EXPECT_EQ(rows[0][15], "1000000");
    EXPECT_EQ(rows[0][16], "40");
    EXPECT_EQ(rows[0][17], "6081081"); // no " ?" on the command line
    EXPECT_EQ(rows[1][17], "6081081");
    EXPECT_EQ(rows[2][15], "0"); // no loot
    EXPECT_EQ(rows[2][16], "0");
    EXPECT_EQ(rows[2][17], "--");
}

// --at-arrival: the loot of the resources expected when the raid lands, now being --now plus the hour offset.
// Report 5 saw a metal mine of level 20 (4056 an hour) ten hours before --now, report 6 is a probe of the same
// planet two hours before it, report 7 another planet without buildings; the raid takes 296 s to the own
// planet's own place.
TEST_F(QueryCommand, AtArrivalCountsTheResourcesTheMinesAddUntilTheRaidLands)
{
    storage::UniverseStore(m_db.path()).insertUniverse({"3", "1", "0", "0", "0", "0"}, {});
    test::storeReports(m_db.path(),
                       {
                           {.galaxy = 2, .date = "2026-06-15 02:00:00", .sections = "fdb"},              // 5
                           {.galaxy = 2, .date = "2026-06-15 10:00:00", .metal = 10000, .sections = ""}, // 6
                           {.galaxy = 2, .position = 2, .date = "2026-06-15 11:00:00", .metal = 30000},  // 7
                       });
    {
        storage::Connection c = storage::Connection::openExisting(m_db.path());
        storage::Statement levels = c.prepare("UPDATE planet SET MetalMine = ?, MetalStorage = ? WHERE ID = ?");
        levels.bindAll({std::int64_t{20}, std::int64_t{10}, std::int64_t{5}});
        levels.step();
    }
    auto loot = [&](const char* offset, std::vector<std::string> more) {
        std::vector<std::string> args{"--db",     m_db.path().string(),
                                      "--uni",    "3",
                                      "--own",    "2:1:1",
                                      "--select", "galaxies",
                                      "--amount", "0",
                                      "--sort",   "profit",
                                      "--now",    "2026-06-15 12:00:00",
                                      "--offset", offset};
        args.insert(args.end(), more.begin(), more.end());
        const CliRun run = runQuery(m_db, args);
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> out{run.out.substr(0, run.out.find('\n'))};
        for (const auto& cells : resultRows(run.out))
            out.push_back(cells[0] + " " + cells[15]);
        return out;
    };
    using Lines = std::vector<std::string>;
    const std::string ordered = " сортировка По добыче в час По убыванию";
    const Lines reported = loot("0", {});
    // By loot per hour: 7 is 1005 away (4062 s each way), 5 and 6 are 5 away (296 s).
    EXPECT_EQ(Lines(reported.begin() + 1, reported.end()), (Lines{"6 5000", "7 15000", "5 0"}));
    EXPECT_EQ(reported[0].find(" к прилёту"), std::string::npos);
    // 5: 4056 × 10.0822 h = 40893 metal; 6: 10000 + 4056 × 2.0822 h = 18445, with the mine of report 5.
    const Lines arrived = loot("0", {"--at-arrival"});
    EXPECT_TRUE(arrived[0].ends_with(" к прилёту" + ordered)) << arrived[0];
    EXPECT_EQ(Lines(arrived.begin() + 1, arrived.end()), (Lines{"5 20446", "6 9222", "7 15000"}));
    // The server two hours ahead: two hours more of mining (49005 and 26557 metal).
    const Lines ahead = loot("2", {"--at-arrival"});
    EXPECT_EQ(Lines(ahead.begin() + 1, ahead.end()), (Lines{"5 24502", "6 13278", "7 15000"}));
    // Three hours behind: the raid lands at 09:04:56, before report 6 was made, which keeps its 10000.
    const Lines behind = loot("-3", {"--at-arrival"});
    EXPECT_EQ(Lines(behind.begin() + 1, behind.end()), (Lines{"5 14362", "6 5000", "7 15000"}));
}

// Columns 20..24: the sender (empty in a local archive), then the fleet and the defence the list counts, each
// with the older report it comes from: a report without them takes them from the newest older report of the
// planet that saw them, "?" when none did; the stored columns 13 and 14 stay as stored.
TEST_F(QueryCommand, CountedFleetAndDefenceWithTheOlderReportTheyComeFrom)
{
    test::storeReports(m_db.path(),
                       {
                           {.galaxy = 2, .date = "2026-06-15 08:00:00", .sections = ""},                          // 5
                           {.galaxy = 2, .date = "2026-06-15 07:00:00", .defencePower = 4000, .sections = "dt"},  // 6
                           {.galaxy = 2, .date = "2026-06-15 06:00:00", .assaultPower = 1500.5, .sections = "f"}, // 7
                           {.galaxy = 2, .position = 2, .date = "2026-06-15 05:00:00", .sections = ""},           // 8
                           {.galaxy = 2, .date = "2026-06-15 09:00:00", .assaultPower = 99, .uni = 4, .sections = "fd"},
                       });
    const CliRun run = runQuery(m_db, {"--db", m_db.path().string(), "--uni", "3", "--own", "2:1:1", "--select",
                                       "galaxies", "--amount", "0", "--sort", "time", "--now", "2026-06-15 12:00:00"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> tails;
    for (const auto& cells : resultRows(run.out)) {
        ASSERT_EQ(cells.size(), 24u);
        std::string tail = cells[0] + ":" + cells[12] + "/" + cells[13];
        for (std::size_t k = 19; k < 24; ++k)
            tail += "|" + cells[k];
        tails.push_back(tail);
    }
    EXPECT_EQ(tails, (std::vector<std::string>{
                         "5:0/0||1500|7|4000|6", // both from older reports; 1500.5 goes to the even 1500
                         "6:0/4000||1500|7|4000|",
                         "7:1500.5/0||1500||?|",
                         "8:0/0||?||?|",
                     }));
}

} // namespace
} // namespace talvir
