// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli compact, run as a user runs it: the success message with the two sizes, the backup named after
// --db, a refusal while another program holds the archive, and a missing archive beside its backup.
#include "storage/Archive.h"
#include "storage/Connection.h"
#include "storage/ReportFixture.h"
#include "storage/ReportStore.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using talvir::test::CliRun;
using talvir::test::runCli;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

// An archive under `name` with 200 reports of which 180 were deleted again.
fs::path fillArchive(const TempDatabase& dir, const std::string& name)
{
    const fs::path file = dir.directory() / name;
    if (file != dir.path())
        fs::copy_file(dir.path(), file);
    std::vector<talvir::intake::ReportRecord> batch;
    for (int i = 0; i < 200; ++i) {
        batch.push_back(talvir::test::makeReport(3, "Игрок" + std::to_string(i), "10.08.2026 11:00:00"));
        batch.back()[talvir::intake::Field::SolarsystemID] = std::to_string(i + 1); // one planet each
    }
    talvir::storage::ReportStore(file).saveBatch(batch);
    talvir::storage::Connection::openExisting(file).exec("DELETE FROM planet WHERE ID > 20");
    return file;
}

TEST(CompactCommand, CompactsAndPrintsBothSizesWithTheBackupNamedAfterTheArchive)
{
    for (const char* name : {"zartadb.mdb", "мой архив.db"}) {
        SCOPED_TRACE(name);
        TempDatabase dir;
        const fs::path file = fillArchive(dir, name);
        const auto before = fs::file_size(file);
        const CliRun r = runCli({"compact", "--db", file.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const fs::path backup =
            std::string(name) == "zartadb.mdb" ? dir.directory() / "zartadb2.mdb" : dir.directory() / "мой архив2.db";
        ASSERT_TRUE(fs::exists(backup));
        EXPECT_EQ(fs::file_size(backup), before);
        // The window's message, from the same function.
        EXPECT_EQ(r.out, talvir::storage::compactionMessage(before, fs::file_size(file)) + "\n");
        EXPECT_LT(fs::file_size(file), before);
        EXPECT_EQ(talvir::test::queryCount(file, "SELECT COUNT(*) FROM planet"), 20);
    }
}

TEST(CompactCommand, ARefusalGoesToStandardErrorAndLeavesTheArchiveAsItWas)
{
    TempDatabase dir;
    const fs::path file = fillArchive(dir, "zartadb.mdb");
    const std::string original = dir.readRaw();
    {
        auto other = talvir::storage::Connection::openExisting(file);
        other.exec("BEGIN IMMEDIATE");
        const CliRun r = runCli({"compact", "--db", file.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Не удалось сжать базу данных. База данных занята другой программой: закройте её и "
                         "повторите сжатие.\n");
    }
    EXPECT_EQ(dir.readRaw(), original);
    EXPECT_FALSE(fs::exists(dir.directory() / "zartadb2.mdb"));
    EXPECT_EQ(talvir::test::queryCount(file, "SELECT COUNT(*) FROM planet"), 20);
}

TEST(CompactCommand, AMissingArchiveBesideItsBackupIsNotCreatedAnew)
{
    TempDatabase dir;
    fs::rename(dir.path(), dir.directory() / "zartadb2.mdb");
    const CliRun r = runCli({"compact", "--db", dir.path().string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "Файл базы данных «" + dir.path().string() +
                  "» не найден, но рядом с ним лежит «zartadb2.mdb»: похоже, сжатие базы данных не завершилось. Новая "
                  "база данных не создана. Восстановите архив из файла zartadb2.mdb, переименовав его в "
                  "zartadb.mdb.\n");
    EXPECT_FALSE(fs::exists(dir.path()));

    EXPECT_EQ(runCli({"compact"}).code, 2);
    EXPECT_EQ(runCli({"compact", "--db", dir.path().string(), "extra"}).code, 2);
}

} // namespace
