// SPDX-License-Identifier: GPL-3.0-or-later
// The marked list in the archive: the round trip of whole entries, a list replaced as a whole in one
// transaction, the table made only for a list with entries, and the schema check of the table.
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/MarkedStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::storage {
namespace {

using test::TempDatabase;

bool hasMarkedTable(const TempDatabase& db)
{
    Connection c = Connection::openExisting(db.path(), true);
    Statement st = c.prepare("SELECT count(*) FROM sqlite_schema WHERE name = 'marked'");
    st.step();
    return st.integer(0) == 1;
}

// A row copy whose every text is different, odd texts included.
MarkedRow entry(int k)
{
    MarkedRow row;
    for (int j = 0; j < kRowFieldCount; ++j)
        row.row[static_cast<std::size_t>(j)] = std::to_string(k) + "-" + std::to_string(j);
    row.row[9] = "Дом \"О'Нил\"\n\tсад";
    row.row[4] = "True";
    row.row[5] = "03.02.2026 04:05:06";
    row.row[7] = "";
    row.origin = "От [1:100:5] Родина " + std::to_string(k);
    row.number = k + 1;
    return row;
}

TEST(MarkedStore, EntriesComeBackWholeInTheirOrder)
{
    TempDatabase db;
    MarkedStore store(db.path());
    EXPECT_TRUE(store.load().empty());
    EXPECT_FALSE(hasMarkedTable(db)) << "reading made the table";
    store.save({});
    EXPECT_FALSE(hasMarkedTable(db)) << "an empty list made the table";

    const std::vector<MarkedRow> three = {entry(0), entry(1), entry(2)};
    store.save(three);
    EXPECT_TRUE(hasMarkedTable(db));
    EXPECT_EQ(store.load(), three);

    // A delete in the middle keeps the numbers the entries had; the list is replaced as a whole.
    std::vector<MarkedRow> two = {entry(2), entry(0)};
    store.save(two);
    EXPECT_EQ(store.load(), two);
    store.save({});
    EXPECT_TRUE(store.load().empty());
    EXPECT_TRUE(hasMarkedTable(db));

    // The archive with its table is still the program's own.
    store.save(three);
    EXPECT_TRUE(prepareDatabase(db.path()).ok) << prepareDatabase(db.path()).message;
}

TEST(MarkedStore, AFailedSaveLeavesTheStoredListAsItWas)
{
    TempDatabase db;
    MarkedStore store(db.path());
    store.save({entry(0)});
    // Something refuses the third row: nothing of the new list stays, the old one is still there.
    Connection::openExisting(db.path()).exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON marked WHEN NEW.Position = 2 BEGIN SELECT RAISE(ABORT, 'нет'); END");
    EXPECT_THROW(store.save({entry(1), entry(2), entry(3)}), Error);
    EXPECT_EQ(store.load(), std::vector<MarkedRow>{entry(0)});
}

TEST(MarkedStore, TheSchemaCheckKnowsTheTable)
{
    struct Case
    {
        const char* name;
        const char* sql;
        const char* messagePart; // empty: the archive is accepted
    };
    const Case cases[] = {
        {"no table", "", ""},
        {"the table as the program makes it", nullptr, ""},
        {"a column missing", "CREATE TABLE marked (Position INTEGER, Number INTEGER, Origin TEXT) STRICT",
         "таблица «marked»"},
        {"a table of another shape", "CREATE TABLE Marked (t TEXT)", "таблица «marked»"},
        {"a trigger on the table", nullptr, "триггер «grow»"},
        {"a view in its place", "CREATE VIEW marked AS SELECT * FROM planet", "marked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        if (!c.sql) {
            MarkedStore(db.path()).save({entry(0)});
            if (std::string(c.messagePart).find("grow") != std::string::npos)
                Connection::openExisting(db.path()).exec(
                    "CREATE TRIGGER grow AFTER INSERT ON marked BEGIN INSERT INTO metka (Metka, Nic, Uni) "
                    "VALUES ('x', 'y', 1); END");
        } else if (*c.sql) {
            Connection::openExisting(db.path()).exec(c.sql);
        }
        const std::string before = db.readRaw();
        const DatabaseCheck check = prepareDatabase(db.path());
        if (*c.messagePart == '\0') {
            EXPECT_TRUE(check.ok) << check.message;
            continue;
        }
        EXPECT_FALSE(check.ok);
        EXPECT_NE(check.message.find(c.messagePart), std::string::npos) << check.message;
        EXPECT_EQ(db.readRaw(), before);
    }
}

} // namespace
} // namespace talvir::storage
