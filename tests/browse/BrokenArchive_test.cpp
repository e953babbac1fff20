// SPDX-License-Identifier: GPL-3.0-or-later
// An archive whose rows cannot be read (here: a planet view whose galaxy overflows when a row is computed, as
// a damaged or foreign file can fail in the middle of a pass): every reader of report rows says so with a
// storage::Error, which the window and the command line turn into their messages; the run and the whole-result
// loader answer "no result" instead, as they do for a statement that does not prepare.
#include "browse/ArchiveFixture.h"
#include "browse/PlanetChanges.h"
#include "browse/PlanetReports.h"
#include "browse/ResultIndex.h"
#include "browse/ResultSet.h"
#include "storage/Connection.h"
#include "support/TempDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

const storage::OwnPlanetRow kOwn{"1", "1", "1", ""};

QueryState everyReport()
{
    QueryState state;
    state.coordinate = Clause{" WHERE 1", {}};
    return state;
}

// The rows move to planet_rows; planet becomes a view of them whose galaxy is abs(-2^63) for every row, an
// integer overflow SQLite reports while it steps, not while it prepares.
void breakRows(const std::filesystem::path& file)
{
    storage::Connection db = storage::Connection::open(file);
    std::string columns;
    storage::Statement info = db.prepare("SELECT name FROM pragma_table_info('planet') ORDER BY cid");
    while (info.step()) {
        const std::string name = info.text(0);
        columns += columns.empty() ? "" : ", ";
        columns += name == "GalaxyID" ? "abs(GalaxyID - 9223372036854775807 - 2) AS GalaxyID" : name;
    }
    db.exec("ALTER TABLE planet RENAME TO planet_rows");
    db.exec("CREATE VIEW planet AS SELECT " + columns + " FROM planet_rows");
}

TEST(BrokenArchive, ReadersThrowAStorageErrorAndTheRunFindsNothing)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {{.galaxy = 1, .system = 1, .position = 1, .uni = 3}, {.uni = 3}});
    const RunOutcome before = runResult(db.path(), everyReport(), &kOwn, std::nullopt, std::nullopt);
    ASSERT_TRUE(before.ok);
    ASSERT_EQ(before.result.size(), 2u);
    const LoadOutcome loaded = loadResult(db.path(), statement(everyReport()), &kOwn, std::nullopt, std::nullopt);
    ASSERT_TRUE(loaded.ok);
    ResultSet page;
    for (std::size_t r = 0; r < loaded.rows.size(); ++r) {
        page.beginRow();
        for (int f = 0; f < ResultSet::kFieldCount; ++f)
            page.appendField(loaded.rows.field(r, f));
        page.endRow();
    }

    breakRows(db.path());

    struct Case
    {
        const char* name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"a page by ID", [&] { readPage(db.path(), before.result, 0, 51); }},
        {"a planet's reports",
         [&] {
             planetReports(db.path(), 3, {1, 1, 1}, std::nullopt);
         }},
        {"the arrows of a page",
         [&] {
             storage::Connection c = storage::Connection::openExisting(db.path(), true);
             planetChanges(c, page);
         }},
        {"one report by ID", [&] { loadRowById(db.path(), 1, 3, kOwn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(), storage::Error);
    }

    EXPECT_FALSE(runResult(db.path(), everyReport(), &kOwn, std::nullopt, std::nullopt).ok);
    EXPECT_FALSE(loadResult(db.path(), statement(everyReport()), &kOwn, std::nullopt, std::nullopt).ok);
}

} // namespace
} // namespace talvir::browse
