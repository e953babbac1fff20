// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using talvir::intake::Field;
using talvir::intake::ReportRecord;
using talvir::storage::Connection;
using talvir::storage::Error;
using talvir::storage::ReportStore;
using talvir::storage::Statement;
using talvir::test::makeReport;
using talvir::test::queryCount;
using talvir::test::queryText;
using talvir::test::TempDatabase;

TEST(ReportStore, StoresEveryFieldAtItsColumnPosition)
{
    TempDatabase db;
    ReportRecord r = makeReport(3, "О'Брайен", "10.28.2026 14:03:21", "фарм'");
    for (int j = 10; j <= 77; ++j)
        r.at(j) = std::to_string(j * 100);
    r[Field::DeathStar] = "1000";
    r[Field::AssaultPower] = "10000000000"; // 1000 death stars: beyond 32 bits
    r[Field::DefencePower] = "2.5";
    r[Field::Moon] = "1";
    ReportStore(db.path()).saveBatch({r});

    Connection c = Connection::openExisting(db.path());
    Statement row = c.prepare("SELECT * FROM planet");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.columnCount(), 79);
    EXPECT_EQ(row.text(0), "1");
    for (int j = 1; j <= 78; ++j) {
        SCOPED_TRACE(j);
        const std::string expected = j == 5 ? "2026-10-28 14:03:21" : r.at(j);
        EXPECT_EQ(row.text(j), expected);
    }
    EXPECT_EQ(row.real(56), 1e10);
    EXPECT_FALSE(row.step());
}

TEST(ReportStore, ABatchIsStoredWholeOrNotAtAll)
{
    struct Case
    {
        const char* name;
        Field field;
        const char* bad;
    };
    const Case cases[] = {
        {"date that does not exist", Field::date, "13.45.2026 10:00:00"},
        {"empty date", Field::date, ""},
        {"empty number", Field::Metal, ""},
        {"letters", Field::GalaxyID, "abc"},
        {"digit run beyond 64 bits", Field::Crystal, "99999999999999999999"},
        {"empty fleet value", Field::AssaultPower, ""},
        {"empty universe", Field::Uni, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        ReportStore store(db.path());
        store.saveBatch({makeReport(1, "старый", "10.01.2026 00:00:00")});
        std::vector<ReportRecord> batch;
        for (int i = 0; i < 5; ++i)
            batch.push_back(makeReport(1, "Игрок" + std::to_string(i), "10.28.2026 14:03:2" + std::to_string(i)));
        batch[2][c.field] = c.bad;
        EXPECT_THROW(store.saveBatch(batch), Error);
        EXPECT_EQ(store.count(1), 1); // none of the five, and the earlier report kept
    }
}

TEST(ReportStore, KeepsBatchOrderAndCountsPerUniverse)
{
    TempDatabase db;
    ReportStore store(db.path());
    store.saveBatch({});
    EXPECT_EQ(store.count(1), 0);
    store.saveBatch({makeReport(1, "первый", "10.28.2026 14:00:00"), makeReport(2, "чужой", "10.28.2026 14:00:00"),
                     makeReport(1, "второй", "10.28.2026 14:00:01")});
    EXPECT_EQ(store.count(1), 2);
    EXPECT_EQ(store.count(2), 1);
    EXPECT_EQ(queryText(db.path(), "SELECT group_concat(nic, ',') FROM (SELECT nic FROM planet WHERE Uni = 1"
                                   " ORDER BY ID)"),
              "первый,второй");
}

TEST(ReportStore, FailsWhenTheFileIsGone)
{
    TempDatabase db(TempDatabase::Missing);
    EXPECT_THROW(ReportStore(db.path()).saveBatch({makeReport(1, "Вася", "10.28.2026 14:03:21")}), Error);
    EXPECT_FALSE(std::filesystem::exists(db.path())); // a store never creates the archive
}

TEST(ReportStore, DistinctValuesInRussianOrderPerUniverse)
{
    TempDatabase db;
    ReportStore store(db.path());
    store.saveBatch(
        {makeReport(1, "Яков", "10.28.2026 14:00:00", "фарм"), makeReport(1, "артём", "10.28.2026 14:00:02", "--"),
         makeReport(1, "Борис", "10.28.2026 14:00:03", "фарм"), makeReport(1, "Яков", "10.28.2026 14:00:01", "опасен"),
         makeReport(1, "Д'Артаньян", "10.28.2026 14:00:04", "--"),
         makeReport(2, "Алла", "10.28.2026 14:00:00", "чужая")});
    using Column = ReportStore::Column;
    EXPECT_EQ(store.distinctValues(Column::Nickname, 1),
              (std::vector<std::string>{"артём", "Борис", "Д'Артаньян", "Яков"}));
    EXPECT_EQ(store.distinctValues(Column::Mark, 1), (std::vector<std::string>{"--", "опасен", "фарм"}));
    EXPECT_EQ(store.distinctValues(Column::Alliance, 1), std::vector<std::string>{"--"});
    EXPECT_EQ(store.distinctValues(Column::Nickname, 3), std::vector<std::string>{});
}

TEST(ReportStore, DeletesByUniverseAndAge)
{
    TempDatabase db;
    ReportStore store(db.path());
    store.saveBatch(
        {makeReport(1, "двое суток", "10.26.2026 12:00:00"), makeReport(1, "сутки и секунда", "10.27.2026 11:59:59"),
         makeReport(1, "ровно сутки", "10.27.2026 12:00:00"), makeReport(1, "сегодня", "10.28.2026 11:00:00"),
         makeReport(2, "другая вселенная", "01.01.2020 00:00:00")});
    store.deleteDatedBefore(1, "2026-10-27 12:00:00");
    EXPECT_EQ(queryText(db.path(), "SELECT group_concat(nic, ',') FROM planet"),
              "ровно сутки,сегодня,другая вселенная");
    EXPECT_THROW(store.deleteDatedBefore(1, "28.10.2026"), Error);

    store.deleteAll(1);
    EXPECT_EQ(store.count(1), 0);
    EXPECT_EQ(store.count(2), 1);
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM Properties"), 1);
}

TEST(ReportStore, SavingKeepsThePlannerOnTheNicknameIndexForOnePlayer)
{
    // Many reports of many players over a few days: without statistics the planner walks the date index
    // of the whole universe for one player's reports in date order.
    TempDatabase db;
    std::vector<ReportRecord> batch;
    for (int i = 0; i < 2000; ++i)
        batch.push_back(
            makeReport(3, "Игрок" + std::to_string(i % 400), "10.2" + std::to_string(i % 8) + ".2026 14:03:21"));
    ReportStore(db.path()).saveBatch(batch);

    Connection c = Connection::openExisting(db.path());
    Statement plan = c.prepare("EXPLAIN QUERY PLAN SELECT * FROM planet WHERE Uni = 3 AND nic = 'Игрок7' "
                               "ORDER BY date DESC");
    std::string steps;
    while (plan.step())
        steps += plan.text(3) + "\n";
    EXPECT_NE(steps.find("planet_uni_nic"), std::string::npos) << steps;
}
