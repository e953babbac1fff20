// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli convert, run as a user runs it: the five lines, the skipped rows with their reasons, the exit
// codes, and an old file or archive that cannot be used leaving everything as it was. The old archives in
// tests/data/jet were made by tests/data/jet/make-fixtures.py with a Jet 4 writer (see the script's head).
#include "support/CliRun.h"
#include "support/RecordDump.h"
#include "support/TempDatabase.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using talvir::test::runCli;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

// The fixture copied beside the archive, so the test can look at its bytes afterwards.
fs::path placeOld(const TempDatabase& dir, const std::string& bytes)
{
    const fs::path old = dir.directory() / "old.mdb";
    std::ofstream(old, std::ios::binary) << bytes;
    return old;
}

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ConvertCommand, PrintsWhatItCarriedOverAndExitsByWhatWasSkipped)
{
    struct Case
    {
        const char* fixture;
        int code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"jet/full.mdb", 0,
         "Вселенных перенесено: 2\nСвоих планет перенесено: 3\nМеток перенесено: 4\nДокладов перенесено: 5\n"
         "Уже были в архиве: 1\n",
         ""},
        {"jet/bad-rows.mdb", 1,
         "Вселенных перенесено: 1\nСвоих планет перенесено: 0\nМеток перенесено: 0\nДокладов перенесено: 2\n"
         "Уже были в архиве: 0\nПропущено строк: 3\n",
         "Таблица «uni», ID 2: значение «2.5» в столбце «Speed» не подходит.\n"
         "Таблица «Properties», ID 1: значение «40000» в столбце «TimeAmount» не подходит.\n"
         "Таблица «planet», ID 2: значение «12a» в столбце «Metal» не подходит.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempDatabase db(TempDatabase::Missing);
        const std::string bytes = talvir::test::readTestData(c.fixture);
        const fs::path old = placeOld(db, bytes);
        const auto run = runCli({"convert", "--from", old.string(), "--db", db.path().string()});
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(contentOf(old), bytes);
        // The archive it made is the program's own: a query on it runs.
        EXPECT_EQ(runCli({"mark", "--db", db.path().string(), "--uni", "3", "--list"}).code, 0);
    }
}

TEST(ConvertCommand, AnOldFileOrArchiveThatCannotBeUsedChangesNothing)
{
    TempDatabase sqlite;
    struct Case
    {
        const char* what;
        std::string old;
        const char* says;
    };
    const Case cases[] = {
        {"truncated", talvir::test::readTestData("jet/truncated.mdb"), "обрезан"},
        {"missing table", talvir::test::readTestData("jet/missing-table.mdb"), "нет таблицы «metka»"},
        {"not Jet", sqlite.readRaw(), "не файл Access"},
    };
    for (const bool existing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (existing ? ", existing archive" : ", missing archive"));
            TempDatabase db(existing ? TempDatabase::Prepared : TempDatabase::Missing);
            const std::string before = existing ? db.readRaw() : "";
            const fs::path old = placeOld(db, c.old);
            const auto run = runCli({"convert", "--from", old.string(), "--db", db.path().string()});
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            EXPECT_EQ(fs::exists(db.path()), existing);
            if (existing) {
                EXPECT_EQ(db.readRaw(), before);
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(db.directory()), fs::directory_iterator()),
                      existing ? 2 : 1);
        }
    }
    // An archive that is not the program's is refused and left as it is.
    TempDatabase foreign(TempDatabase::Missing);
    foreign.writeRaw("not an archive");
    const fs::path old = placeOld(foreign, talvir::test::readTestData("jet/full.mdb"));
    const auto run = runCli({"convert", "--from", old.string(), "--db", foreign.path().string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(foreign.readRaw(), "not an archive");
}

TEST(ConvertCommand, WrongArgumentsShowTheUsage)
{
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"convert"},
                                               {"convert", "--from", "a.mdb"},
                                               {"convert", "--db", "b.mdb"},
                                               {"convert", "--from", "a.mdb", "--db", "b.mdb", "extra"}}) {
        const auto run = runCli(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "Использование: talvir-cli convert --from OLD.mdb --db PATH\n");
    }
}

} // namespace
