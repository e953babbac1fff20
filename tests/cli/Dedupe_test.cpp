// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli dedupe, run as a user runs it: the count without --yes, the removal with it, an archive without
// copies, refusals, checked by both output streams, the exit code and what the archive holds.
#include "storage/ReportFixture.h"
#include "support/CliRun.h"
#include "support/StoredCopies.h"
#include "support/TempDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using talvir::test::CliRun;
using talvir::test::makeReport;
using talvir::test::queryCount;
using talvir::test::queryText;
using talvir::test::runCli;
using talvir::test::TempDatabase;

class DedupeCommand : public ::testing::Test
{
  protected:
    DedupeCommand()
    {
        const auto a = makeReport(3, "первый", "10.08.2026 11:00:00");
        const auto b = makeReport(4, "другая вселенная", "10.08.2026 11:00:00");
        auto aAgain = a;
        aAgain[talvir::intake::Field::nic] = "позже";
        talvir::test::storeCopies(db.path(), {a, b, aAgain, a, b});
    }
    std::string rows()
    {
        return queryText(db.path(), "SELECT group_concat(ID || ':' || nic, ',') FROM (SELECT ID, nic FROM planet"
                                    " ORDER BY ID)");
    }
    bool indexed()
    {
        return queryCount(db.path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'planet_report_key'") == 1;
    }

    TempDatabase db;
};

TEST_F(DedupeCommand, WithoutYesCountsAndChangesNothing)
{
    const std::string before = db.readRaw();
    const CliRun r = runCli({"dedupe", "--db", db.path().string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Повторов докладов в базе данных: 3. Удалить их?\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(db.readRaw(), before);
}

TEST_F(DedupeCommand, WithYesRemovesTheCopiesAndBuildsTheIndex)
{
    CliRun r = runCli({"dedupe", "--db=" + db.path().string(), "--yes"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Повторы докладов удалены: 3.\n");
    EXPECT_EQ(rows(), "1:первый,2:другая вселенная");
    EXPECT_TRUE(indexed());

    // Nothing left to remove, asked or not.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dedupe", "--db", db.path().string()},
          std::vector<std::string>{"dedupe", "--yes", "--db", db.path().string()}}) {
        r = runCli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "Повторов докладов в базе данных нет.\n");
    }
    EXPECT_EQ(rows(), "1:первый,2:другая вселенная");
}

TEST_F(DedupeCommand, WithoutCopiesTheIndexIsBuiltWithoutAsking)
{
    TempDatabase old;
    talvir::test::storeCopies(old.path(), {makeReport(3, "один", "10.08.2026 11:00:00")});
    const CliRun r = runCli({"dedupe", "--db", old.path().string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Повторов докладов в базе данных нет.\n");
    EXPECT_EQ(queryCount(old.path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'planet_report_key'"), 1);
}

TEST_F(DedupeCommand, RefusalsAndFailures)
{
    TempDatabase missing(TempDatabase::Missing);
    CliRun r = runCli({"dedupe", "--db", missing.path().string(), "--yes"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("не найден"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(missing.path()));

    // Another program holds the write lock for longer than a save waits.
    {
        auto other = talvir::storage::Connection::openExisting(db.path());
        other.exec("BEGIN IMMEDIATE");
        r = runCli({"dedupe", "--db", db.path().string(), "--yes"});
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Не удалось удалить повторы докладов.\ntalvir: dedupe: database is locked\n");
    EXPECT_EQ(queryCount(db.path(), "SELECT count(*) FROM planet"), 5);
    EXPECT_FALSE(indexed());

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dedupe"}, std::vector<std::string>{"dedupe", "--db"},
          std::vector<std::string>{"dedupe", "--db", db.path().string(), "--yes", "--yes"},
          std::vector<std::string>{"dedupe", "--db", db.path().string(), "--uni", "3"}}) {
        r = runCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("Использование: talvir-cli dedupe --db PATH [--yes]", 0), 0u) << r.err;
    }
}

} // namespace
