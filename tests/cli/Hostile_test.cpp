// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli against hostile input and output, run as a user would meet it: an output device that is full,
// coordinates no game gives, names with tabs and line breaks, an archive with a trigger, endless input.
#include "browse/ArchiveFixture.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace talvir {
namespace {

using test::CliRun;
using test::CliShell;
using test::runCli;
using test::TempDatabase;

const std::string kClock = "2026-01-02 10:00:00";
const std::string kNotWritten = "Не удалось записать стандартный вывод.\n";

std::string dataFile(const std::string& name)
{
    return std::string(TALVIR_TEST_DATA) + "/" + name;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result(1);
    for (const char c : line) {
        if (c == '\t')
            result.emplace_back();
        else
            result.back() += c;
    }
    return result;
}

// The program's standard output goes to `device` (captured when empty).
CliShell writingTo(const std::string& device)
{
    CliShell shell;
    shell.stdoutTo = device;
    return shell;
}

// `before` is shell text run first: a limit ("ulimit -v …; ") or a pipe into the program ("cat … | ").
CliShell after(const std::string& before)
{
    CliShell shell;
    shell.before = before;
    return shell;
}

std::vector<std::string> queryArgs(const TempDatabase& db, std::vector<std::string> more)
{
    std::vector<std::string> args{"query",   "--db",  db.path().string(),   "--uni", "3", "--own",
                                  "1:100:5", "--now", "2026-06-15 12:00:00"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(HostileCli, OutputThatCannotBeWrittenIsAFailureForEveryCommand)
{
    TempDatabase importDb(TempDatabase::Missing);
    TempDatabase queryDb;
    test::storeReports(queryDb.path(), {{.galaxy = 1, .system = 100, .position = 5}});
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"parse", {"parse", "--now", kClock, dataFile("sample-page.txt")}},
        {"import",
         {"import", "--db", importDb.path().string(), "--uni", "3", "--now", kClock, dataFile("sample-page.txt")}},
        {"query", queryArgs(queryDb, {"--select", "all"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args, writingTo("/dev/full"));
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(endsWith(run.err, kNotWritten)) << run.err;
    }
    // The reports themselves were stored: only the confirmation did not get through.
    EXPECT_EQ(storage::ReportStore(importDb.path()).count(3), 4);
}

TEST(HostileCli, CoordinatesBeyondSixteenBitsAreRefusedOnImportAndToleratedInTheArchive)
{
    TempDatabase db;
    for (const char* coordinates : {"9223372036854775807:1:1", "1:4611686018427387904:1", "9:40000:12"}) {
        SCOPED_TRACE(coordinates);
        TempDatabase page(TempDatabase::Missing);
        page.writeRaw("Сырьё на База [" + std::string(coordinates) +
                      "] (Игрок 'Вася') на 01-02 09:31:07\nметалла:\t5\nШанс на защиту от шпионажа: 0 %\n");
        const CliRun run =
            runCli({"import", "--db", db.path().string(), "--uni", "3", "--now", kClock, page.path().string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(endsWith(run.err, "Не удалось обработать доклад.\n")) << run.err;
    }
    EXPECT_EQ(storage::ReportStore(db.path()).count(3), 0);

    // Rows another tool wrote with such coordinates are shown, and the queries beside them still work.
    const std::string far = std::to_string(std::numeric_limits<std::int64_t>::max());
    test::storeReports(db.path(), {{.galaxy = 1, .system = 100, .position = 5, .planetName = "Дом"},
                                   {.galaxy = 9223372036854775807, .system = 1, .position = 1},
                                   {.galaxy = 1, .system = 4611686018427387904, .position = 1},
                                   {.galaxy = 1, .system = 40000, .position = 12}});
    CliRun run = runCli(queryArgs(db, {"--select", "distance", "--amount", "20001"}));
    EXPECT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(lines(run.out).size(), 2u) << run.out;
    EXPECT_EQ(fields(lines(run.out)[1])[5], "Дом");

    run = runCli(
        queryArgs(db, {"--select", "galaxies", "--amount", "0", "--sort", "coordinates", "--direction", "ascending"}));
    EXPECT_EQ(run.code, 0) << run.err;
    const auto shown = lines(run.out);
    ASSERT_EQ(shown.size(), 4u) << run.out;
    EXPECT_EQ(fields(shown[1])[1], "5");
    EXPECT_EQ(fields(shown[2])[1], "3793200");
    EXPECT_EQ(fields(shown[2])[3], "40000");
    EXPECT_EQ(fields(shown[3])[1], far);
    EXPECT_EQ(fields(shown[3])[3], "4611686018427387904");
}

TEST(HostileCli, TabsAndLineBreaksInNamesStayInsideTheirColumn)
{
    TempDatabase db;
    test::storeReports(db.path(), {{.galaxy = 1,
                                    .system = 100,
                                    .position = 5,
                                    .nic = "Ва\tся\\",
                                    .metka = "фер\r\nма",
                                    .planetName = "Дом\nс\tвидом"}});
    const CliRun run = runCli(queryArgs(db, {"--select", "all"}));
    EXPECT_EQ(run.code, 0) << run.err;
    const auto shown = lines(run.out);
    ASSERT_EQ(shown.size(), 2u) << run.out;
    const auto row = fields(shown[1]);
    ASSERT_EQ(row.size(), 24u) << shown[1];
    EXPECT_EQ(row[5], "Дом\\nс\\tвидом");
    EXPECT_EQ(row[6], "Ва\\tся\\\\");
    EXPECT_EQ(row[7], "фер\\r\\nма");

    // The description line names the filter value as typed, escaped the same way.
    const CliRun filtered = runCli(queryArgs(db, {"--select", "all", "--filter", "players", "--value", "Ва\tся\\"}));
    EXPECT_EQ(filtered.code, 0) << filtered.err;
    const auto described = lines(filtered.out);
    ASSERT_EQ(described.size(), 2u) << filtered.out;
    EXPECT_NE(described[0].find("из Игроки по Ва\\tся\\\\ сортировка"), std::string::npos) << described[0];
    EXPECT_EQ(described[1], shown[1]);
}

TEST(HostileCli, AnArchiveWithATriggerIsRefusedUntouched)
{
    TempDatabase db;
    storage::Connection::openExisting(db.path()).exec(
        "CREATE TRIGGER swallow AFTER INSERT ON planet BEGIN DELETE FROM planet WHERE ID = NEW.ID; END");
    const std::string before = db.readRaw();
    CliRun run =
        runCli({"import", "--db", db.path().string(), "--uni", "3", "--now", kClock, dataFile("sample-page.txt")});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("«" + db.path().string() + "» не является базой данных программы"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("«swallow»"), std::string::npos) << run.err;
    run = runCli(queryArgs(db, {"--select", "all"}));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(db.readRaw(), before);
}

TEST(HostileCli, InputBeyond256MegabytesIsRefused)
{
    const std::string tooLarge = "Стандартный ввод больше 256 МБ; страницы больше 256 МБ программа не читает.\n";
    // Exactly 256 MB is still a page (of no reports); one byte more is refused before anything is parsed.
    CliRun run = runCli({"parse"}, after("head -c 268435456 /dev/zero | "));
    EXPECT_EQ(run.code, 0) << run.err;
    run = runCli({"parse"}, after("head -c 268435457 /dev/zero | "));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, tooLarge);

    // Endless input ends the same way. The address space is capped so that a program that kept on reading
    // fails here quickly instead of taking the machine's memory (sanitizer builds need their own room).
#if defined(__SANITIZE_ADDRESS__)
    const std::string cap;
#else
    const std::string cap = "ulimit -v 2000000; ";
#endif
    run = runCli({"parse", "/dev/zero"}, after(cap));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "Файл \"/dev/zero\" больше 256 МБ; страницы больше 256 МБ программа не читает.\n");
    TempDatabase db(TempDatabase::Missing);
    run = runCli({"import", "--db", db.path().string(), "--uni", "1"}, after(cap + "cat /dev/zero | "));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, tooLarge);
    EXPECT_FALSE(std::filesystem::exists(db.path()));
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(HostileCli, RunningOutOfMemoryEndsTheCommandWithAMessage)
{
    // A page within the limit that the parser has no room for: a failure with a message, not an abort.
    const CliRun run = runCli({"parse"}, after("ulimit -v 400000; head -c 200000000 /dev/zero | "));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Не хватило памяти; команда прервана.\ntalvir: parse: out of memory\n");
}
#endif

} // namespace
} // namespace talvir
