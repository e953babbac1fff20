// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/PlanetIndex.h"
#include "storage/ReportCopies.h"
#include "storage/ReportStore.h"
#include "storage/Schema.h"
#include "storage/SpareIndexes.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::storage {
namespace {

using test::makeReport;
using test::TempDatabase;
using Names = std::vector<std::string>;

// The two indexes archives made before this version carry beside the report key, as they were made.
constexpr const char* kOldPlanetIndex =
    "CREATE INDEX planet_uni_planet ON planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, ID)";
constexpr const char* kOldCoordinateIndex =
    "CREATE INDEX planet_uni_coordinates ON planet (Uni, GalaxyID, SolarsystemID, PlanetID)";

Names planetIndexes(const std::filesystem::path& file)
{
    Connection db = Connection::openExisting(file, true);
    Statement list = db.prepare("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'planet'"
                                " ORDER BY name");
    Names names;
    while (list.step())
        names.push_back(list.text(0));
    return names;
}

// A new archive turned into one of an earlier version: its two extra indexes back, then `change` run on it.
void makeOldStyle(const std::filesystem::path& file, const std::vector<std::string>& change = {})
{
    Connection db = Connection::openExisting(file);
    db.exec(kOldPlanetIndex);
    db.exec(kOldCoordinateIndex);
    for (const std::string& sql : change)
        db.exec(sql);
}

void saveOne(const std::filesystem::path& file)
{
    ReportStore(file).saveBatch({makeReport(1, "Игрок", "10.28.2026 14:03:21")});
}

TEST(SpareIndexes, ANewArchiveHasTheReportKeyAndNeitherSpareIndex)
{
    TempDatabase db;
    EXPECT_EQ(planetIndexes(db.path()),
              (Names{"planet_report_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}));
    Connection c = Connection::openExisting(db.path(), true);
    EXPECT_TRUE(hasReportKey(c));
}

TEST(SpareIndexes, ASaveDropsThemOnlyWhereTheirColumnsAreServedByTheReportKey)
{
    const Names bothKept{"planet_report_key", "planet_uni_coordinates", "planet_uni_date",
                         "planet_uni_metka",  "planet_uni_nic",         "planet_uni_planet"};
    const Names noKeyKept{"planet_uni_coordinates", "planet_uni_date", "planet_uni_metka", "planet_uni_nic",
                          "planet_uni_planet"};
    const std::string dropKey = "DROP INDEX planet_report_key";
    const std::string keyColumns = "(Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date)";
    struct Case
    {
        const char* name;
        std::vector<std::string> change; // after the old archive's indexes are made
        Names after;                     // the indexes of planet after one save
    };
    const Case cases[] = {
        {"an archive of an earlier version with the key",
         {},
         {"planet_report_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}},
        {"without the key (its copies never removed)", {dropKey}, noKeyKept},
        {"the key's columns under another name",
         {dropKey, "CREATE UNIQUE INDEX other_key ON planet " + keyColumns},
         {"other_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}},
        {"the key's name on an index that is not unique",
         {dropKey, "CREATE INDEX planet_report_key ON planet " + keyColumns},
         bothKept},
        {"the key over the planet name in another collation",
         {dropKey, "CREATE UNIQUE INDEX planet_report_key ON planet (Uni, GalaxyID, SolarsystemID, PlanetID,"
                   " PlanetName COLLATE NOCASE, date)"},
         bothKept},
        {"the key on part of the table only",
         {dropKey, "CREATE UNIQUE INDEX planet_report_key ON planet " + keyColumns + " WHERE Uni > 0"},
         bothKept},
        {"the key with its columns in another order",
         {dropKey, "CREATE UNIQUE INDEX planet_report_key ON planet"
                   " (Uni, GalaxyID, SolarsystemID, PlanetID, date, PlanetName)"},
         bothKept},
        {"a planet index of other columns",
         {"DROP INDEX planet_uni_planet",
          "CREATE INDEX planet_uni_planet ON planet (Uni, GalaxyID, SolarsystemID, PlanetID, date, ID)"},
         {"planet_report_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic", "planet_uni_planet"}},
        {"a planet index ordered downwards by ID",
         {"DROP INDEX planet_uni_planet", "CREATE INDEX planet_uni_planet ON planet"
                                          " (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date, ID DESC)"},
         {"planet_report_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic", "planet_uni_planet"}},
        {"a coordinate index no wider index begins with",
         {"DROP INDEX planet_uni_coordinates", "CREATE INDEX planet_uni_coordinates ON planet (Uni, nic, GalaxyID)"},
         {"planet_report_key", "planet_uni_coordinates", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}},
        {"a coordinate index that is unique",
         {"DROP INDEX planet_uni_coordinates", "CREATE UNIQUE INDEX planet_uni_coordinates ON planet"
                                               " (Uni, GalaxyID, SolarsystemID, PlanetID)"},
         {"planet_report_key", "planet_uni_coordinates", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        makeOldStyle(db.path(), c.change);
        saveOne(db.path());
        EXPECT_EQ(planetIndexes(db.path()), c.after);
        EXPECT_EQ(ReportStore(db.path()).count(1), 1);
    }
}

TEST(SpareIndexes, OnlyASaveWithReportsDropsThem)
{
    const Names old{"planet_report_key", "planet_uni_coordinates", "planet_uni_date",
                    "planet_uni_metka",  "planet_uni_nic",         "planet_uni_planet"};
    TempDatabase db;
    makeOldStyle(db.path());
    ReportStore store(db.path());

    // Start-up, reading, counting copies and an empty page change nothing.
    ASSERT_TRUE(prepareDatabase(db.path()).ok);
    EXPECT_EQ(store.count(1), 0);
    EXPECT_TRUE(store.distinctValues(ReportStore::Column::Nickname, 1).empty());
    EXPECT_EQ(planCopyRemoval(db.path()).copies, 0);
    store.saveBatch(std::span<const intake::ReportRecord>{});
    EXPECT_EQ(planetIndexes(db.path()), old);

    // A read-only archive cannot lose them: the drop needs the write transaction.
    {
        Connection reader = Connection::openExisting(db.path(), true);
        EXPECT_THROW(dropSpareIndexes(reader), Error);
    }
    EXPECT_EQ(planetIndexes(db.path()), old);

    // A save that fails keeps them with everything else.
    auto bad = makeReport(1, "Игрок", "10.28.2026 14:03:21");
    bad[intake::Field::Metal] = "много";
    EXPECT_THROW(store.saveBatch({makeReport(1, "Первый", "10.28.2026 14:00:00"), bad}), Error);
    EXPECT_EQ(planetIndexes(db.path()), old);
    EXPECT_EQ(store.count(1), 0);

    saveOne(db.path());
    EXPECT_EQ(planetIndexes(db.path()),
              (Names{"planet_report_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}));
    // The planner forgets them: no statistics are left for an index that is gone.
    EXPECT_EQ(test::queryCount(db.path(), "SELECT count(*) FROM sqlite_stat1 WHERE idx IN"
                                          " ('planet_uni_planet', 'planet_uni_coordinates')"),
              0);
    EXPECT_GT(test::queryCount(db.path(), "SELECT count(*) FROM sqlite_stat1 WHERE idx = 'planet_report_key'"), 0);
}

TEST(SpareIndexes, TheReportKeyStandsInForThePlanetIndex)
{
    TempDatabase withKey;
    EXPECT_TRUE(ensurePlanetIndex(withKey.path()));
    EXPECT_EQ(planetIndexes(withKey.path()).size(), 4u); // not made again after a save dropped it

    TempDatabase withoutKey;
    Connection::openExisting(withoutKey.path()).exec("DROP INDEX planet_report_key");
    EXPECT_TRUE(ensurePlanetIndex(withoutKey.path()));
    Connection c = Connection::openExisting(withoutKey.path(), true);
    EXPECT_TRUE(hasPlanetIndex(c));
    EXPECT_FALSE(hasReportKey(c));
}

TEST(SpareIndexes, RemovingTheCopiesBuildsTheKeyAndTheNextSaveDropsThem)
{
    TempDatabase db;
    makeOldStyle(db.path(), {"DROP INDEX planet_report_key"});
    saveOne(db.path());
    saveOne(db.path()); // the duplicate check holds without the key
    EXPECT_EQ(ReportStore(db.path()).count(1), 1);
    EXPECT_EQ(planetIndexes(db.path()).size(), 5u);

    removeReportCopies(db.path());
    ReportStore(db.path()).saveBatch({makeReport(1, "Другой", "10.29.2026 10:00:00")});
    EXPECT_EQ(planetIndexes(db.path()),
              (Names{"planet_report_key", "planet_uni_date", "planet_uni_metka", "planet_uni_nic"}));
    EXPECT_EQ(ReportStore(db.path()).count(1), 2);
}

} // namespace
} // namespace talvir::storage
