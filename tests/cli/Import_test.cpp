// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli import, run as a user runs it: the built program on a temporary archive, a fixture page from a
// file or standard input, its exit code, both output streams and what the archive then holds.
#include "intake/ReportParser.h"
#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/MarkStore.h"
#include "storage/ReportStore.h"
#include "storage/SettingsStore.h"
#include "support/CliRun.h"
#include "support/RecordDump.h"
#include "support/TempDatabase.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using talvir::intake::Field;
using talvir::intake::ReportRecord;
using talvir::test::TempDatabase;

const char* const kClock = "2026-01-02 10:00:00";

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string dataFile(const std::string& name)
{
    return std::string(TALVIR_TEST_DATA) + "/" + name;
}

using talvir::test::CliRun;
using talvir::test::shellQuoted;

// talvir-cli import with `args`; standard input from `stdinFile` (empty input when none).
CliRun runImport(const std::vector<std::string>& args, const std::string& stdinFile = "/dev/null")
{
    std::vector<std::string> line = {"import"};
    line.insert(line.end(), args.begin(), args.end());
    return talvir::test::runCli(line, readFile(stdinFile));
}

// The stored reports of a universe in ID order, as records of the texts the archive gives back.
std::vector<ReportRecord> storedReports(const std::filesystem::path& db, int uni)
{
    auto c = talvir::storage::Connection::openExisting(db);
    auto query = c.prepare("SELECT * FROM planet WHERE Uni = ?1 ORDER BY ID");
    query.bind(1, std::int64_t{uni});
    std::vector<ReportRecord> rows;
    while (query.step()) {
        ReportRecord r;
        for (int j = 1; j <= talvir::intake::kFieldCount; ++j)
            r.at(j) = query.text(j);
        rows.push_back(r);
    }
    return rows;
}

// What the parser makes of the page, with field 5 as the archive holds it.
std::vector<ReportRecord> expectedReports(const std::string& page, talvir::intake::Layout layout,
                                          const std::string& uni, const talvir::intake::MarkList& marks = {})
{
    const auto result = talvir::intake::parseReports(layout, talvir::test::readTestData(page), uni, marks,
                                                     *talvir::DateTime::parseSql(kClock));
    EXPECT_TRUE(result.ok);
    auto records = result.batch.records;
    for (auto& r : records)
        r[Field::date] = talvir::storage::reportDate(r[Field::date]).value_or("?");
    return records;
}

std::string dump(const std::vector<ReportRecord>& records)
{
    std::string text;
    for (const auto& r : records)
        text += talvir::test::dumpRecord(r) + "--\n";
    return text;
}

} // namespace

TEST(ImportCommand, StoresTheParsedPageInANewArchive)
{
    const auto records = expectedReports("sample-page.txt", talvir::intake::Layout::Classic, "3");
    ASSERT_EQ(records.size(), 4u);
    const std::string expected = dump(records);
    struct Case
    {
        const char* name;
        std::vector<std::string> input; // file argument, or empty for standard input
        std::string stdinFile;
    };
    const Case cases[] = {
        {"file with LF", {dataFile("sample-page.txt")}, "/dev/null"},
        {"file with CRLF", {dataFile("sample-page-crlf.txt")}, "/dev/null"},
        {"standard input", {}, dataFile("sample-page.txt")},
        {"standard input as -", {"-"}, dataFile("sample-page-crlf.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db(TempDatabase::Missing);
        std::vector<std::string> args{"--db", db.path().string(), "--uni", "3", "--now", kClock};
        args.insert(args.end(), c.input.begin(), c.input.end());
        const auto run = runImport(args, c.stdinFile);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "Новые докдады добавлены [ 4 ]\n");
        EXPECT_NE(run.err.find("3 Вселенная"), std::string::npos) << run.err; // the parse log
        EXPECT_EQ(dump(storedReports(db.path(), 3)), expected);
        EXPECT_TRUE(talvir::storage::SettingsStore(db.path()).read().has_value()); // created as the program does
    }
}

TEST(ImportCommand, TakesMarksFromTheArchiveAndAddsToWhatIsThere)
{
    TempDatabase db;
    talvir::storage::MarkStore(db.path()).giveMark(1, "Лена на Луне", "фарм 'A'", false);
    talvir::storage::MarkStore(db.path()).giveMark(2, "Император", "чужая вселенная", false);
    const std::vector<std::string> args{"--db", db.path().string(), "--uni=1", "--now=" + std::string(kClock)};

    auto first = args;
    first.push_back(dataFile("sample-page.txt"));
    ASSERT_EQ(runImport(first).code, 0);
    // The redesigned page holds two of the same reports (planet, coordinates, date): they are there already.
    auto second = args;
    second.insert(second.end(), {"--layout", "redesign", dataFile("redesign-page.txt")});
    auto run = runImport(second);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 0 ]\nУже были в базе: 2\n");
    // In another universe they are new.
    second[2] = "--uni=2";
    run = runImport(second);
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 2 ]\n");

    const auto expected =
        expectedReports("sample-page.txt", talvir::intake::Layout::Classic, "1", {{"фарм 'A'", "Лена на Луне"}});
    ASSERT_EQ(expected[0][Field::metka], "фарм 'A'");
    EXPECT_EQ(dump(storedReports(db.path(), 1)), dump(expected));
    EXPECT_EQ(dump(storedReports(db.path(), 2)),
              dump(expectedReports("redesign-page.txt", talvir::intake::Layout::Redesign, "2",
                                   {{"чужая вселенная", "Император"}})));
}

TEST(ImportCommand, AFailedBatchStoresNothing)
{
    struct Case
    {
        const char* name;
        const char* page;
        const char* message; // the user's message and, for a caught failure, the developer's line after it
    };
    const Case cases[] = {
        {"page the parser fails on", "partial-page.txt", "Не удалось обработать доклад.\n"},
        {"date that does not exist", "import-bad-date.txt",
         "Не удалось добавить доклад.\ntalvir: import: report 2, column date: cannot store \"13.45.2026 10:00:00\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        ASSERT_EQ(runImport({"--db", db.path().string(), "--uni", "1", dataFile("sample-page.txt")}).code, 0);
        const auto run = runImport({"--db", db.path().string(), "--uni", "1", "--now", kClock, dataFile(c.page)});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_GE(run.err.size(), std::string(c.message).size());
        EXPECT_EQ(run.err.substr(run.err.size() - std::string(c.message).size()), c.message);
        EXPECT_EQ(talvir::storage::ReportStore(db.path()).count(1), 4); // only the earlier page
    }
}

TEST(ImportCommand, CompleteOnlyStoresTheWholeReportsOfACutOffPage)
{
    // partial-page.txt: two whole reports, the third cut off by the selection.
    TempDatabase db;
    auto run = runImport(
        {"--db", db.path().string(), "--uni", "1", "--now", kClock, "--complete-only", dataFile("partial-page.txt")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 2 ]\nНе сохранено неполных докладов: 1\n");
    EXPECT_NE(run.err.find("Не удалось обработать доклад.\n"), std::string::npos) << run.err;
    const auto stored = storedReports(db.path(), 1);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0][Field::PlanetName], "Колония");
    EXPECT_EQ(stored[1][Field::PlanetName], "Форпост");

    // Again: both there already. The whole page afterwards adds what the cut-off page lacked.
    run = runImport(
        {"--db", db.path().string(), "--uni", "1", "--now", kClock, "--complete-only", dataFile("partial-page.txt")});
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 0 ]\nУже были в базе: 2\nНе сохранено неполных докладов: 1\n");
    run = runImport({"--db", db.path().string(), "--uni", "1", "--now", kClock, dataFile("sample-page.txt")});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 2 ]\nУже были в базе: 2\n");
    EXPECT_EQ(storedReports(db.path(), 1).size(), 4u);

    // A page whose first report is broken has nothing whole to store.
    TempDatabase page(TempDatabase::Missing);
    page.writeRaw("Сырьё на без координат\nШанс на защиту от шпионажа: 0 %\n" +
                  talvir::test::readTestData("sample-page.txt"));
    run = runImport({"--db", db.path().string(), "--uni", "1", "--complete-only", page.path().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(storedReports(db.path(), 1).size(), 4u);
}

TEST(ImportCommand, PlanetNamesTheGameAllowsAreStoredWhole)
{
    // names-page.txt: five reports whose names hold "Сырьё на ", "Атака", "[1:2:3]", "на " and brackets with
    // digits; each name stands in its subject line too.
    for (const auto& [file, layout] :
         {std::pair{"names-page.txt", "classic"}, {"names-redesign-page.txt", "redesign"}}) {
        SCOPED_TRACE(file);
        TempDatabase db;
        const auto run = runImport({"--db", db.path().string(), "--uni", "1", "--layout", layout, "--now", kClock,
                                    "--complete-only", dataFile(file)});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "Новые докдады добавлены [ 5 ]\n");
        EXPECT_EQ(run.err.find("Не удалось"), std::string::npos) << run.err;
        std::vector<std::string> names;
        for (const auto& r : storedReports(db.path(), 1))
            names.push_back(r[Field::PlanetName]);
        const std::vector<std::string> expected{"Сырьё на складе", "Атака", "[1:2:3]", "на краю на 5",
                                                "[X2] База 7 [1:2] [12]"};
        EXPECT_EQ(names, expected);
    }
}

TEST(ImportCommand, ANumberBeyondSixtyFourBitsFailsItsReportAtParse)
{
    TempDatabase page(TempDatabase::Missing);
    auto report = [](const std::string& planet, int system, const std::string& metal) {
        return "Сырьё на " + planet + " [1:" + std::to_string(system) + ":3] (Игрок 'Вася') на 01-02 09:31:07\n" +
               "металла:\t" + metal + "\nШанс на защиту от шпионажа: 0 %\n";
    };
    page.writeRaw(report("Первая", 1, "5") + report("Вторая", 2, "9.999.999.999.999.999.999") +
                  report("Третья", 3, "7"));
    const std::string line = "Доклад 2: число вне допустимого диапазона в поле «Металл».";

    TempDatabase db;
    auto run = runImport({"--db", db.path().string(), "--uni", "1", "--now", kClock, page.path().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("Не удалось обработать доклад.\n")) << run.err;
    EXPECT_EQ(talvir::storage::ReportStore(db.path()).count(1), 0);

    // As for a page cut off: the whole report in front is stored, the failing one and the one behind it not.
    run =
        runImport({"--db", db.path().string(), "--uni", "1", "--now", kClock, "--complete-only", page.path().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 1 ]\nНе сохранено неполных докладов: 2\n");
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    const auto stored = storedReports(db.path(), 1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][Field::PlanetName], "Первая");
}

TEST(ImportCommand, APageOfMoreThan32767ReportsIsRefusedWithTheReason)
{
    TempDatabase page(TempDatabase::Missing);
    std::string text;
    for (int i = 0; i < 32768; ++i)
        text += "Сырьё на \n";
    page.writeRaw(text);
    TempDatabase db;
    for (const bool completeOnly : {false, true}) {
        SCOPED_TRACE(completeOnly);
        std::vector<std::string> args{"--db", db.path().string(), "--uni", "1"};
        if (completeOnly)
            args.push_back("--complete-only");
        args.push_back(page.path().string());
        const auto run = runImport(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "Не удалось обработать доклад.\nНа странице больше 32767 докладов; разделите её на части.\n");
    }
    EXPECT_EQ(talvir::storage::ReportStore(db.path()).count(1), 0);
}

TEST(ImportCommand, TwoImportsAtOnceStoreEachReportOnce)
{
    TempDatabase db;
    TempDatabase scratch(TempDatabase::Missing);
    // Both programs start together from one shell and each prints its two lines into a file of its own.
    std::string command;
    for (int k = 0; k < 2; ++k)
        command += shellQuoted(TALVIR_CLI_PATH) + " import --db " + shellQuoted(db.path().string()) +
                   " --uni 1 --now " + shellQuoted(kClock) + " " + shellQuoted(dataFile("sample-page.txt")) + " >" +
                   shellQuoted((scratch.directory() / ("out" + std::to_string(k))).string()) + " 2>/dev/null & ";
    command += "wait";
    ASSERT_EQ(std::system(("sh -c " + shellQuoted(command)).c_str()), 0);
    const std::string outs[] = {readFile(scratch.directory() / "out0"), readFile(scratch.directory() / "out1")};
    const std::string all = "Новые докдады добавлены [ 4 ]\n";
    const std::string none = "Новые докдады добавлены [ 0 ]\nУже были в базе: 4\n";
    EXPECT_TRUE((outs[0] == all && outs[1] == none) || (outs[0] == none && outs[1] == all)) << outs[0] << outs[1];
    EXPECT_EQ(dump(storedReports(db.path(), 1)),
              dump(expectedReports("sample-page.txt", talvir::intake::Layout::Classic, "1")));
}

TEST(ImportCommand, APageWithoutReportsSaysNothing)
{
    TempDatabase db;
    TempDatabase page(TempDatabase::Missing);
    page.writeRaw("Сообщения\nВходящие\tКорзина\n");
    const auto run = runImport({"--db", db.path().string(), "--uni", "1", page.path().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(talvir::storage::ReportStore(db.path()).count(1), 0);
}

TEST(ImportCommand, RefusesAForeignArchiveAndAMissingPage)
{
    TempDatabase foreign(TempDatabase::Missing);
    foreign.writeRaw("не база данных\n");
    auto run = runImport({"--db", foreign.path().string(), "--uni", "1", dataFile("sample-page.txt")});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("«" + foreign.path().string() + "» не является базой данных программы"), std::string::npos)
        << run.err;
    EXPECT_EQ(foreign.readRaw(), "не база данных\n");

    TempDatabase db(TempDatabase::Missing);
    const std::string missing = (db.directory() / "нет такой страницы.txt").string();
    run = runImport({"--db", db.path().string(), "--uni", "1", missing});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "Не удалось открыть файл \"" + missing + "\".\n");
    EXPECT_FALSE(std::filesystem::exists(db.path())); // a mistyped page leaves no archive behind
}

TEST(ImportCommand, WrongArgumentsShowTheUsage)
{
    TempDatabase db(TempDatabase::Missing);
    const std::string path = db.path().string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--uni", "1"},
        {"--db", path},
        {"--db", path, "--uni"},
        {"--db", path, "--uni", "x"},
        {"--db", path, "--uni", "-1"},
        {"--db", path, "--uni", "40000"},
        {"--db", path, "--uni", "1", "--layout", "new"},
        {"--db", path, "--uni", "1", "--now", "02.01.2026"},
        {"--db", path, "--uni", "1", "--colour", "red"},
        {"--db", path, "--uni", "1", "a.txt", "b.txt"},
        {"--db", path, "--db", path, "--uni", "1"},
        {"--db", path, "--uni", "1", "--complete-only", "--complete-only"},
        {"--db", path, "--uni", "1", "--complete-only=yes"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        const auto run = runImport(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err.rfind("Использование: talvir-cli import --db PATH --uni N", 0), 0u) << run.err;
        EXPECT_FALSE(std::filesystem::exists(db.path()));
    }
}
