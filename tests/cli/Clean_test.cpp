// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli clean, run as a user runs it: the question without --yes, the clearing with it, the refused
// periods and a failing statement, checked by both output streams, the exit code and what the archive holds.
#include "storage/Connection.h"
#include "storage/ReportFixture.h"
#include "storage/ReportStore.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using talvir::test::CliRun;
using talvir::test::makeReport;
using talvir::test::runCli;
using talvir::test::TempDatabase;

const std::string kAll = "3:давний,3:ровно,3:будущий,4:чужой";

class CleanCommand : public ::testing::Test
{
  protected:
    CleanCommand()
    {
        talvir::storage::ReportStore(db.path()).saveBatch(
            {makeReport(3, "давний", "09.08.2026 11:59:59"), makeReport(3, "ровно", "09.08.2026 12:00:00"),
             makeReport(3, "будущий", "12.31.2030 00:00:00"), makeReport(4, "чужой", "01.01.2020 00:00:00")});
    }
    CliRun clean(std::vector<std::string> extra)
    {
        std::vector<std::string> args{"clean", "--db",  db.path().string(),   "--uni",
                                      "3",     "--now", "2026-10-08 12:00:00"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    }
    std::string left()
    {
        return talvir::test::queryText(db.path(), "SELECT ifnull(group_concat(Uni || ':' || nic, ','), '') FROM "
                                                  "(SELECT Uni, nic FROM planet ORDER BY ID)");
    }

    TempDatabase db;
};

TEST_F(CleanCommand, WithoutYesPrintsTheQuestionAndDeletesNothing)
{
    CliRun r = clean({"--older-than", "30"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?\n"
                     "Будет удалено докладов: 1 (вселенная 3).\n");
    EXPECT_EQ(r.err, "");
    r = clean({});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Вы действительно хотите удалить все доклады?\nБудет удалено докладов: 3 (вселенная 3).\n");
    EXPECT_EQ(left(), kAll);
}

TEST_F(CleanCommand, WithYesClearsBeforeTheMomentOrEverythingOfTheUniverse)
{
    CliRun r = clean({"--older-than=30", "--yes"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Архив доладов очищен, до 08.09.2026 12:00:00\nУдалено докладов: 1.\n");
    EXPECT_EQ(left(), "3:ровно,3:будущий,4:чужой");

    r = clean({"--yes"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Архив доладов очищен, до 08.10.2026 12:00:00\nУдалено докладов: 2.\n");
    EXPECT_EQ(left(), "4:чужой");
}

TEST_F(CleanCommand, AFractionIsRoundedToWholeDaysAsTheDaysBoxRoundsIt)
{
    // 29.5 rounds to 30 and 30.5 to 30 (halves to the even number): both ask for 08.09.2026 12:00:00.
    for (const char* days : {"29.5", "30.5"}) {
        SCOPED_TRACE(days);
        const CliRun r = clean({"--older-than", days});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?\n"
                         "Будет удалено докладов: 1 (вселенная 3).\n");
    }
    const CliRun r = clean({"--older-than", "29.5", "--yes"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Архив доладов очищен, до 08.09.2026 12:00:00\nУдалено докладов: 1.\n");
    EXPECT_EQ(left(), "3:ровно,3:будущий,4:чужой");
}

TEST_F(CleanCommand, AnInvalidPeriodIsRefused)
{
    // A fraction takes a point on the command line, as everywhere there.
    for (const char* days : {"-1", "x", "", "40000", "-0.5", "2,5"}) {
        SCOPED_TRACE(days);
        const CliRun r = clean({"--older-than", days, "--yes"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Период очистки не задан\n");
    }
    EXPECT_EQ(left(), kAll);
}

TEST_F(CleanCommand, AFailedStatementDeletesNothing)
{
    // Another program is writing to the archive (an archive with triggers is refused as foreign, so the
    // statement is made to fail by a write lock held beside it).
    talvir::storage::Connection writer = talvir::storage::Connection::openExisting(db.path());
    writer.exec("BEGIN IMMEDIATE");
    const CliRun r = clean({"--yes"});
    writer.exec("ROLLBACK");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The user's message, then the cause for the developer.
    EXPECT_EQ(r.err, "Не удалось очистить архив.\ntalvir: clean: database is locked\n");
    EXPECT_EQ(left(), kAll);
}

TEST(CleanCommandArguments, AMissingArchiveOrUniverseIsAnArgumentError)
{
    TempDatabase none(TempDatabase::Missing);
    CliRun r = runCli({"clean", "--db", none.path().string(), "--uni", "3", "--yes"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Файл базы данных «" + none.path().string() + "» не найден.\n");
    EXPECT_FALSE(std::filesystem::exists(none.path()));

    r = runCli({"clean", "--db", none.path().string(), "--yes"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("Использование: talvir-cli clean --db PATH --uni N", 0), 0u) << r.err;
}

} // namespace
