// SPDX-License-Identifier: GPL-3.0-or-later
// Saving only what the archive does not hold yet, with and without the unique index, from two savers at once;
// and removing the copies an older archive holds.
#include "ReportFixture.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/ReportCopies.h"
#include "storage/ReportStore.h"
#include "support/StoredCopies.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using talvir::intake::Field;
using talvir::intake::ReportRecord;
using talvir::intake::SaveCounts;
using talvir::storage::Connection;
using talvir::storage::Error;
using talvir::storage::ReportStore;
using talvir::test::makeReport;
using talvir::test::queryCount;
using talvir::test::queryText;
using talvir::test::TempDatabase;

namespace {

// The archive of a new start, and one from before the unique index that already holds a copy.
enum class Kind { New, Old };
const Kind kKinds[] = {Kind::New, Kind::Old};
const char* kindName(Kind kind)
{
    return kind == Kind::New ? "new archive" : "archive without the unique index";
}

void prepare(const TempDatabase& db, Kind kind)
{
    if (kind == Kind::Old)
        talvir::test::storeCopies(db.path(), {makeReport(9, "старый", "01.01.2026 00:00:00"),
                                              makeReport(9, "старый", "01.01.2026 00:00:00")});
}

std::string nicknames(const TempDatabase& db, int uni)
{
    return queryText(db.path(), "SELECT group_concat(nic, ',') FROM (SELECT nic FROM planet WHERE Uni = " +
                                    std::to_string(uni) + " ORDER BY ID)");
}

bool hasKeyIndex(const TempDatabase& db)
{
    return queryCount(db.path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'planet_report_key'") == 1;
}

} // namespace

TEST(SavingReports, StoresOnlyWhatIsNewInBatchOrder)
{
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        TempDatabase db;
        prepare(db, kind);
        ReportStore store(db.path());
        EXPECT_EQ(
            store.saveBatch({makeReport(1, "А", "10.28.2026 14:00:00"), makeReport(1, "Б", "10.28.2026 15:00:00")}),
            (SaveCounts{2, 0}));

        // The next page: Б again (newer values, the same report), В twice on one page, Г new.
        ReportRecord again = makeReport(1, "Б2", "10.28.2026 15:00:00");
        again[Field::Metal] = "999";
        const std::vector<ReportRecord> page{makeReport(1, "В", "10.28.2026 16:00:00"), again,
                                             makeReport(1, "В", "10.28.2026 16:00:00"),
                                             makeReport(1, "Г", "10.28.2026 17:00:00")};
        EXPECT_EQ(store.saveBatch(page), (SaveCounts{2, 2}));
        EXPECT_EQ(nicknames(db, 1), "А,Б,В,Г");
        EXPECT_EQ(queryCount(db.path(), "SELECT Metal FROM planet WHERE nic = 'Б'"), 0); // the stored one stays

        // The whole page once more: nothing new.
        EXPECT_EQ(store.saveBatch(page), (SaveCounts{0, 4}));
        EXPECT_EQ(store.count(1), 4);
        // The copy an old archive held is left alone; saves do not tidy up.
        EXPECT_EQ(store.count(9), kind == Kind::Old ? 2 : 0);
    }
}

TEST(SavingReports, EachPartOfTheKeyMakesAnotherReport)
{
    struct Case
    {
        const char* name;
        Field field;
        const char* value;
        bool newReport;
    };
    // makeReport's report is 1:234:5 "Колония" of 10.28.2026 14:00:00 in universe 1.
    const Case cases[] = {
        {"universe", Field::Uni, "2", true},
        {"galaxy", Field::GalaxyID, "2", true},
        {"system", Field::SolarsystemID, "235", true},
        {"position", Field::PlanetID, "6", true},
        {"planet name in another case", Field::PlanetName, "колония", true},
        {"date, one second later", Field::date, "10.28.2026 14:00:01", true},
        {"moon flag only", Field::Moon, "1", false},
        {"another nickname only", Field::nic, "Петя", false},
        {"date written as the archive holds it", Field::date, "2026-10-28 14:00:00", false},
    };
    for (Kind kind : kKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.name);
            TempDatabase db;
            prepare(db, kind);
            ReportStore store(db.path());
            store.saveBatch({makeReport(1, "Вася", "10.28.2026 14:00:00")});
            ReportRecord other = makeReport(1, "Вася", "10.28.2026 14:00:00");
            other[c.field] = c.value;
            EXPECT_EQ(store.saveBatch({other}), c.newReport ? (SaveCounts{1, 0}) : (SaveCounts{0, 1}));
        }
    }
}

TEST(SavingReports, AFailureStoresNoneOfTheNewOnes)
{
    TempDatabase db;
    ReportStore store(db.path());
    store.saveBatch({makeReport(1, "А", "10.28.2026 14:00:00")});
    std::vector<ReportRecord> batch{makeReport(1, "Б", "10.28.2026 15:00:00"),
                                    makeReport(1, "А", "10.28.2026 14:00:00"),
                                    makeReport(1, "В", "10.28.2026 16:00:00")};
    batch[2][Field::Metal] = "";
    EXPECT_THROW(store.saveBatch(batch), Error);
    EXPECT_EQ(nicknames(db, 1), "А");
}

TEST(SavingReports, TwoSaversAtOnceStoreEachReportOnce)
{
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        TempDatabase db;
        prepare(db, kind);
        std::vector<ReportRecord> page;
        for (int i = 0; i < 200; ++i) {
            page.push_back(makeReport(1, "Игрок" + std::to_string(i), "10.28.2026 14:00:00"));
            page.back()[Field::SolarsystemID] = std::to_string(i + 1);
        }
        // The same page from two programs, each with its own connection, started together.
        std::latch start(2);
        SaveCounts counts[2];
        std::string failures[2];
        auto saver = [&](int k) {
            start.arrive_and_wait();
            try {
                counts[k] = ReportStore(db.path()).saveBatch(page);
            } catch (const Error& e) {
                failures[k] = e.what();
            }
        };
        std::thread first(saver, 0), second(saver, 1);
        first.join();
        second.join();
        EXPECT_EQ(failures[0] + failures[1], "");
        EXPECT_EQ(counts[0].stored + counts[1].stored, 200);
        EXPECT_EQ(counts[0].skipped + counts[1].skipped, 200);
        // One of them stored the whole page, the other none of it: each save is one transaction.
        EXPECT_EQ(counts[0].stored * counts[1].stored, 0);
        EXPECT_EQ(ReportStore(db.path()).count(1), 200);
    }
}

TEST(ReportCopies, CountsThenRemovesTheCopiesKeepingTheLowestIdAndBuildsTheIndex)
{
    TempDatabase db;
    ReportRecord alpha = makeReport(1, "первый", "10.28.2026 14:00:00");
    ReportRecord alphaLater = makeReport(1, "второй", "10.28.2026 14:00:00"); // the same report, pasted again
    ReportRecord beta = makeReport(1, "Бета", "10.28.2026 15:00:00");
    ReportRecord otherUni = makeReport(2, "чужой", "10.28.2026 14:00:00");
    talvir::test::storeCopies(db.path(), {alpha, beta, alphaLater, otherUni, alphaLater, beta});
    ASSERT_FALSE(hasKeyIndex(db));
    EXPECT_TRUE(talvir::storage::prepareDatabase(db.path()).ok); // an archive with copies opens as before

    const auto plan = talvir::storage::planCopyRemoval(db.path());
    EXPECT_EQ(plan.copies, 3);
    EXPECT_EQ(plan.question, "Повторов докладов в базе данных: 3. Удалить их?");
    EXPECT_EQ(queryCount(db.path(), "SELECT count(*) FROM planet"), 6); // counting changes nothing
    ASSERT_FALSE(hasKeyIndex(db));

    EXPECT_EQ(talvir::storage::removeReportCopies(db.path()), 3);
    EXPECT_EQ(queryText(db.path(), "SELECT group_concat(ID || nic, ',') FROM (SELECT ID, nic FROM planet ORDER BY ID)"),
              "1первый,2Бета,4чужой");
    EXPECT_TRUE(hasKeyIndex(db));
    EXPECT_TRUE(talvir::storage::prepareDatabase(db.path()).ok);
    EXPECT_EQ(ReportStore(db.path()).saveBatch({alphaLater}), (SaveCounts{0, 1}));

    const auto after = talvir::storage::planCopyRemoval(db.path());
    EXPECT_EQ(after.copies, 0);
    EXPECT_EQ(after.question, "");
    EXPECT_EQ(after.nothing, "Повторов докладов в базе данных нет.");
    EXPECT_EQ(talvir::storage::removeReportCopies(db.path()), 0);
    EXPECT_EQ(talvir::storage::copiesRemovedMessage(3), "Повторы докладов удалены: 3.");
}

TEST(ReportCopies, TheIndexKeepsCopiesOutOfANewArchive)
{
    TempDatabase db;
    EXPECT_TRUE(hasKeyIndex(db));
    Connection c = Connection::openExisting(db.path());
    c.exec("INSERT INTO planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, nic)"
           " VALUES (1, 1, 2, 3, 'Колония', '2026-10-28 14:00:00', 'первый')");
    EXPECT_THROW(c.exec("INSERT INTO planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, nic)"
                        " VALUES (1, 1, 2, 3, 'Колония', '2026-10-28 14:00:00', 'второй')"),
                 Error);
}

TEST(ReportCopies, AnotherIndexUnderItsNameStopsTheRemovalWithNothingDeleted)
{
    TempDatabase db;
    const ReportRecord r = makeReport(1, "Вася", "10.28.2026 14:00:00");
    talvir::test::storeCopies(db.path(), {r, r});
    Connection::openExisting(db.path()).exec("CREATE INDEX planet_report_key ON planet (nic)");
    EXPECT_THROW(talvir::storage::removeReportCopies(db.path()), Error);
    EXPECT_EQ(queryCount(db.path(), "SELECT count(*) FROM planet"), 2);
}

TEST(ReportCopies, AMissingArchiveFailsAndIsNotCreated)
{
    TempDatabase missing(TempDatabase::Missing);
    EXPECT_THROW(talvir::storage::planCopyRemoval(missing.path()), Error);
    EXPECT_THROW(talvir::storage::removeReportCopies(missing.path()), Error);
    EXPECT_FALSE(std::filesystem::exists(missing.path()));
}
