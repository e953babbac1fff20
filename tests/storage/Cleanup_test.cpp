// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing a universe's reports: the days box rule, the plan a press of "Очистить архив" makes (question,
// cut-off, message), and what running it deletes, to the second.
#include "ReportFixture.h"
#include "storage/Cleanup.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <string>

using namespace talvir::storage;
using talvir::DateTime;
using talvir::test::makeReport;
using talvir::test::queryText;
using talvir::test::TempDatabase;

namespace {

const DateTime kNow = *DateTime::make(2026, 10, 8, 12, 0, 0);

std::string nicknames(const TempDatabase& db)
{
    return queryText(db.path(), "SELECT ifnull(group_concat(Uni || ':' || nic, ','), '') FROM "
                                "(SELECT Uni, nic FROM planet ORDER BY ID)");
}

TEST(Cleanup, TheDaysBoxKeepsANumberOfDaysThatRoundsTo16Bits)
{
    struct Case
    {
        const char* text;
        bool repaired;
    } cases[] = {
        {"", true},       {"abc", true},   {"7", false},      {"2.5", false},  {"-3", false},
        {"32767", false}, {"32768", true}, {"32767.6", true}, {"1e3", true},   {"-", true},
        {"2,5", false},   {",5", false},   {"2,5,1", true},   {"2,5.1", true}, {"32767,6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto repair = daysBoxRepair(c.text);
        EXPECT_EQ(repair.has_value(), c.repaired);
        if (repair) {
            EXPECT_EQ(*repair, "1");
        }
    }
    EXPECT_TRUE(daysBoxVisible("Старше Х дней"));
    EXPECT_FALSE(daysBoxVisible("Все"));
    EXPECT_FALSE(daysBoxVisible(""));
}

TEST(Cleanup, PlansTheQuestionTheCutOffAndTheMessage)
{
    using Action = CleanupPlan::Action;
    struct Case
    {
        const char* name;
        const char* mode;
        const char* days;
        Action action;
        const char* question;
        const char* done;
    } cases[] = {
        {"all", "Все", "1", Action::DeleteAll, "Вы действительно хотите удалить все доклады?",
         "Архив доладов очищен, до 08.10.2026 12:00:00"},
        {"30 days", "Старше Х дней", "30", Action::DeleteOlder,
         "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?",
         "Архив доладов очищен, до 08.09.2026 12:00:00"},
        // A fraction is rounded to whole days, halves to the even number, a decimal comma read as a point.
        {"2.5 rounds to 2", "Старше Х дней", "2.5", Action::DeleteOlder,
         "Вы действительно хотите удалить доклады, старше 06.10.2026 12:00:00?",
         "Архив доладов очищен, до 06.10.2026 12:00:00"},
        {"a decimal comma", "Старше Х дней", "3,5", Action::DeleteOlder,
         "Вы действительно хотите удалить доклады, старше 04.10.2026 12:00:00?",
         "Архив доладов очищен, до 04.10.2026 12:00:00"},
        {"a fraction below a half", "Старше Х дней", " 1,25 ", Action::DeleteOlder,
         "Вы действительно хотите удалить доклады, старше 07.10.2026 12:00:00?",
         "Архив доладов очищен, до 07.10.2026 12:00:00"},
        {"zero days: now", "Старше Х дней", "0", Action::DeleteOlder,
         "Вы действительно хотите удалить доклады, старше 08.10.2026 12:00:00?",
         "Архив доладов очищен, до 08.10.2026 12:00:00"},
        {"no mode", "", "1", Action::NoPeriod, "", ""},
        {"empty days", "Старше Х дней", "", Action::NoPeriod, "", ""},
        {"negative days", "Старше Х дней", "-1", Action::NoPeriod, "", ""},
        {"a negative fraction", "Старше Х дней", "-0,4", Action::NoPeriod, "", ""},
        // The days box is hidden in "Все" and has no say there.
        {"negative days, all", "Все", "-5", Action::DeleteAll, "Вы действительно хотите удалить все доклады?",
         "Архив доладов очищен, до 08.10.2026 12:00:00"},
        {"unreadable days, all", "Все", "x", Action::DeleteAll, "Вы действительно хотите удалить все доклады?",
         "Архив доладов очищен, до 08.10.2026 12:00:00"},
        {"another text", "Иное", "1", Action::Nothing, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CleanupPlan plan = planCleanup(c.mode, c.days, kNow);
        EXPECT_EQ(plan.action, c.action);
        EXPECT_EQ(plan.question, c.question);
        EXPECT_EQ(plan.doneMessage, c.done);
        EXPECT_EQ(plan.refusal, c.action == Action::NoPeriod ? "Период очистки не задан" : "");
    }
    // Calendar days keep the time of day across a leap day.
    const auto leap = planCleanup("Старше Х дней", "1", *DateTime::make(2024, 3, 1, 0, 20, 30));
    EXPECT_EQ(leap.question, "Вы действительно хотите удалить доклады, старше 29.02.2024 00:20:30?");
}

TEST(Cleanup, OlderThanDeletesBeforeTheMomentToTheSecondInOneUniverse)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch(
        {makeReport(3, "раньше", "09.08.2026 11:59:59"), makeReport(3, "ровно", "09.08.2026 12:00:00"),
         makeReport(3, "позже", "09.08.2026 12:00:01"), makeReport(4, "чужой", "01.01.2020 00:00:00")});
    const CleanupPlan plan = planCleanup("Старше Х дней", "30", kNow);
    EXPECT_EQ(countCleanup(db.path(), "3", plan), 1);
    EXPECT_EQ(runCleanup(db.path(), "3", plan), 1);
    EXPECT_EQ(nicknames(db), "3:ровно,3:позже,4:чужой");
    EXPECT_EQ(countCleanup(db.path(), "3", plan), 0);
    EXPECT_EQ(runCleanup(db.path(), "3", plan), 0);
}

TEST(Cleanup, AllDeletesEveryReportOfTheUniverseFutureOnesToo)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch(
        {makeReport(3, "старый", "01.01.2020 00:00:00"), makeReport(3, "будущий", "12.31.2030 23:59:59"),
         makeReport(4, "чужой", "10.08.2026 11:00:00"), makeReport(33, "тридцать три", "10.08.2026 11:00:00")});
    const CleanupPlan plan = planCleanup("Все", "1", kNow);
    EXPECT_EQ(countCleanup(db.path(), "3", plan), 2);
    EXPECT_EQ(runCleanup(db.path(), "3", plan), 2);
    EXPECT_EQ(nicknames(db), "4:чужой,33:тридцать три");
}

TEST(Cleanup, AFailedStatementDeletesNothing)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch({makeReport(3, "первый", "01.01.2020 00:00:00"),
                                      makeReport(3, "второй", "01.02.2020 00:00:00"),
                                      makeReport(3, "третий", "01.03.2020 00:00:00")});
    // The statement fails at its last row, after it has deleted the others.
    Connection::openExisting(db.path()).exec(
        "CREATE TRIGGER stop BEFORE DELETE ON planet WHEN OLD.nic = 'третий' BEGIN "
        "SELECT RAISE(ABORT, 'stop'); END");
    const std::string before = nicknames(db);
    EXPECT_THROW(runCleanup(db.path(), "3", planCleanup("Все", "1", kNow)), Error);
    EXPECT_THROW(runCleanup(db.path(), "3", planCleanup("Старше Х дней", "1", kNow)), Error);
    EXPECT_EQ(nicknames(db), before);
    // A selector text that is no universe number deletes nothing either.
    Connection::openExisting(db.path()).exec("DROP TRIGGER stop");
    for (const char* universe : {"", "3 OR 1=1", "-3", "x"}) {
        EXPECT_THROW(runCleanup(db.path(), universe, planCleanup("Все", "1", kNow)), Error) << universe;
        EXPECT_THROW(countCleanup(db.path(), universe, planCleanup("Все", "1", kNow)), Error) << universe;
    }
    EXPECT_EQ(nicknames(db), before);
    // Refused and unknown plans touch nothing.
    for (const char* mode : {"", "Иное"}) {
        EXPECT_EQ(countCleanup(db.path(), "3", planCleanup(mode, "1", kNow)), 0) << mode;
        EXPECT_EQ(runCleanup(db.path(), "3", planCleanup(mode, "1", kNow)), 0) << mode;
    }
    EXPECT_EQ(nicknames(db), before);
}

} // namespace
