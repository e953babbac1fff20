// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "storage/MarkStore.h"
#include "storage/ReportStore.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace talvir::storage;
using talvir::test::makeReport;
using talvir::test::queryCount;
using talvir::test::queryText;
using talvir::test::TempDatabase;

namespace {

UniverseRow universe(const std::string& number, const std::string& flag = "0")
{
    return {number, "1", "6", "4", "2", flag};
}

const std::vector<OwnPlanetRow> kPlanets{{"1", "11", "8", "Колония"}, {"2", "300", "4", "Луна 'Б'"}};

// Rows of the four per-universe tables that carry `uni`.
std::int64_t rowsOf(const TempDatabase& db, int uni)
{
    const std::string n = std::to_string(uni);
    return queryCount(db.path(), "SELECT (SELECT COUNT(*) FROM uni WHERE uni = " + n +
                                     ") + (SELECT COUNT(*) FROM meplanet WHERE Uni = " + n +
                                     ") + (SELECT COUNT(*) FROM planet WHERE Uni = " + n +
                                     ") + (SELECT COUNT(*) FROM metka WHERE Uni = " + n + ")");
}

} // namespace

TEST(UniverseStore, RoundTripInNumberAndGridOrder)
{
    TempDatabase db;
    UniverseStore store(db.path());
    EXPECT_TRUE(store.loadUniverses().empty());
    store.insertUniverse(universe("5", "1"), kPlanets);
    store.insertUniverse({" 3 ", "2.5", "10", "3.5", "0", "0"}, {{"4", "5", "6", "Дом"}});

    // The boxes hold numbers as typed; the whole-number columns keep them rounded, halves to even.
    EXPECT_EQ(store.loadUniverses(),
              (std::vector<UniverseRow>{{"3", "2", "10", "4", "0", "0"}, {"5", "1", "6", "4", "2", "1"}}));
    EXPECT_EQ(store.loadOwnPlanets(5), kPlanets);
    EXPECT_EQ(store.loadOwnPlanets(3), (std::vector<OwnPlanetRow>{{"4", "5", "6", "Дом"}}));
    EXPECT_TRUE(store.loadOwnPlanets(7).empty());

    // An own planet carries 0 in every report column it does not use.
    EXPECT_EQ(queryText(db.path(), "SELECT Metal || ' ' || nic || ' ' || metka || ' ' || AssaultPower || ' ' ||"
                                   " HasResearch || ' ' || Uni FROM meplanet WHERE PlanetName = 'Колония'"),
              "0 0 0 0.0 0 5");
}

TEST(UniverseStore, RefusesAnExistingNumberAndStoresNothing)
{
    TempDatabase db;
    UniverseStore store(db.path());
    store.insertUniverse(universe("5"), kPlanets);
    EXPECT_THROW(store.insertUniverse(universe("5.0"), {{"9", "9", "9", "Вторая"}}), Error);
    EXPECT_EQ(store.loadUniverses().size(), 1u);
    EXPECT_EQ(store.loadOwnPlanets(5), kPlanets);
}

TEST(UniverseStore, AValueThatIsNotANumberStoresNothing)
{
    TempDatabase db;
    UniverseStore store(db.path());
    auto bad = universe("4");
    bad.speed = "быстро";
    EXPECT_THROW(store.insertUniverse(bad, kPlanets), Error);
    EXPECT_THROW(store.insertUniverse(universe("4"), {{"1", "x", "8", "Колония"}}), Error);
    EXPECT_THROW(store.insertUniverse(universe("4", "2"), kPlanets), Error);
    EXPECT_EQ(rowsOf(db, 4), 0);
}

TEST(UniverseStore, ReplaceRewritesTheUniverseAndKeepsReportsAndMarks)
{
    TempDatabase db;
    UniverseStore store(db.path());
    store.insertUniverse(universe("5"), kPlanets);
    ReportStore(db.path()).saveBatch({makeReport(5, "Вася", "10.28.2026 14:03:21")});
    MarkStore(db.path()).giveMark(5, "Вася", "фарм", false);

    store.replaceUniverse({"5", "2", "7", "5", "3", "1"}, {{"3", "33", "3", "Новая"}});
    EXPECT_EQ(store.loadUniverses(), (std::vector<UniverseRow>{{"5", "2", "7", "5", "3", "1"}}));
    EXPECT_EQ(store.loadOwnPlanets(5), (std::vector<OwnPlanetRow>{{"3", "33", "3", "Новая"}}));
    EXPECT_EQ(ReportStore(db.path()).count(5), 1);
    EXPECT_EQ(MarkStore(db.path()).loadMarks(5).size(), 1u);

    // A failing rewrite leaves the old rows in place.
    EXPECT_THROW(store.replaceUniverse(universe("5"), {{"", "1", "1", "Пустая"}}), Error);
    EXPECT_EQ(store.loadOwnPlanets(5), (std::vector<OwnPlanetRow>{{"3", "33", "3", "Новая"}}));
}

TEST(UniverseStore, DeleteTouchesOnlyThatUniverseInAllFourTables)
{
    TempDatabase db;
    UniverseStore store(db.path());
    for (int uni : {1, 2}) {
        store.insertUniverse(universe(std::to_string(uni)), kPlanets);
        ReportStore(db.path()).saveBatch({makeReport(uni, "Вася", "10.28.2026 14:03:21")});
        MarkStore(db.path()).giveMark(uni, "Вася", "фарм", false);
    }
    ASSERT_EQ(rowsOf(db, 1), 5);
    store.deleteUniverse(1);
    EXPECT_EQ(rowsOf(db, 1), 0);
    EXPECT_EQ(rowsOf(db, 2), 5);
}
