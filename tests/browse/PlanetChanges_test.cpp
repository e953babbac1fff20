// SPDX-License-Identifier: GPL-3.0-or-later
// ▲/▼ of a list page: each row's fleet and defence values against the previous report of the same planet in
// the archive (same universe, coordinates and planet name; by date, then ID), not the row before it in the list.
#include "browse/ArchiveFixture.h"
#include "browse/PlanetChanges.h"
#include "browse/PlanetReports.h"
#include "browse/ResultSet.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

using test::StoredReport;

ResultSet rowsOf(const std::filesystem::path& db, std::initializer_list<std::int64_t> ids)
{
    ResultSet rows;
    for (const std::int64_t id : ids) {
        const auto row = loadRowById(db, id, 3, {"1", "1", "1", ""});
        rows.beginRow();
        for (const std::string& field : *row)
            rows.appendField(field);
        rows.endRow();
    }
    return rows;
}

TEST(PlanetChanges, EachRowAgainstThePreviousReportOfItsPlanet)
{
    test::TempDatabase db;
    auto at = [](const char* date, double fleet, double defence, const char* name = "Колония", std::int64_t uni = 3) {
        return StoredReport{.galaxy = 1,
                            .system = 100,
                            .position = 5,
                            .date = date,
                            .planetName = name,
                            .assaultPower = fleet,
                            .defencePower = defence,
                            .uni = uni};
    };
    test::storeReports(db.path(), {
                                      at("2026-02-01 10:00:00", 1200, 500),      // 1
                                      at("2026-02-02 10:00:00", 5000, 500),      // 2: fleet up from 1200
                                      at("2026-02-02 10:00:00", 4000, 800),      // 3: same date, after 2: down, up
                                      at("2026-01-31 10:00:00", 9000, 9000),     // 4: the oldest: nothing before
                                      at("2026-02-03 10:00:00", 77, 77, "Луна"), // 5: the moon has its own
                                      at("2026-02-04 10:00:00", 4000, 800, "Колония", 4), // 6: another universe
                                      at("2026-02-05 10:00:00", 4000, 800),               // 7: as 3: no change
                                  });
    // The page in an order of its own: the list's row before is no report's previous one.
    const ResultSet page = rowsOf(db.path(), {3, 7, 1, 2, 4, 5});
    storage::Connection c = storage::Connection::openExisting(db.path(), true);
    const auto changes = planetChanges(c, page);
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[0].fleet, (Change{Change::Down, "5000", "02.02.2026 10:00:00"}));
    EXPECT_EQ(changes[0].defence, (Change{Change::Up, "500", "02.02.2026 10:00:00"}));
    EXPECT_EQ(changes[1].fleet, Change{});
    EXPECT_EQ(changes[1].defence, Change{});
    EXPECT_EQ(changes[2].fleet, (Change{Change::Down, "9000", "31.01.2026 10:00:00"})); // report 4 came before
    EXPECT_EQ(changes[3].fleet, (Change{Change::Up, "1200", "01.02.2026 10:00:00"}));
    EXPECT_EQ(changes[3].defence, Change{}); // 500 both times
    EXPECT_EQ(changes[4].fleet, Change{});
    EXPECT_EQ(changes[5].fleet, Change{});
}

// A value the report did not see (no fleet or no defence section, stored as 0) is compared with nothing,
// and nothing is compared with it.
TEST(PlanetChanges, OnlyKnownValuesAreCompared)
{
    test::TempDatabase db;
    auto at = [](const char* date, double fleet, double defence, const char* sections) {
        return StoredReport{.galaxy = 1,
                            .system = 100,
                            .position = 5,
                            .date = date,
                            .planetName = "Колония",
                            .assaultPower = fleet,
                            .defencePower = defence,
                            .sections = sections};
    };
    test::storeReports(db.path(), {
                                      at("2026-02-01 10:00:00", 1200, 500, "fd"), // 1
                                      at("2026-02-02 10:00:00", 5000, 0, "f"),    // 2: no defence section
                                      at("2026-02-03 10:00:00", 0, 800, "d"),     // 3: no fleet section
                                      at("2026-02-04 10:00:00", 900, 900, "fd"),  // 4: fleet before it unknown
                                  });
    const ResultSet page = rowsOf(db.path(), {2, 3, 4});
    storage::Connection c = storage::Connection::openExisting(db.path(), true);
    const auto changes = planetChanges(c, page);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].fleet, (Change{Change::Up, "1200", "01.02.2026 10:00:00"}));
    EXPECT_EQ(changes[0].defence, Change{}); // not down to 0: unknown
    EXPECT_EQ(changes[1].fleet, Change{});
    EXPECT_EQ(changes[1].defence, Change{}); // 800 against a defence nobody saw
    EXPECT_EQ(changes[2].fleet, Change{});
    EXPECT_EQ(changes[2].defence, (Change{Change::Up, "800", "03.02.2026 10:00:00"}));
}

TEST(PlanetReports, OnePlanetOrEveryNameAtTheCoordinatesOldestFirst)
{
    test::TempDatabase db;
    test::storeReports(
        db.path(), {
                       {.galaxy = 1, .system = 2, .position = 3, .date = "2026-02-02 10:00:00"},
                       {.galaxy = 1, .system = 2, .position = 3, .date = "2026-02-01 10:00:00", .planetName = "Луна"},
                       {.galaxy = 1, .system = 2, .position = 4, .date = "2026-02-01 10:00:00"},
                       {.galaxy = 1, .system = 2, .position = 3, .date = "2026-02-01 10:00:00"},
                       {.galaxy = 1, .system = 2, .position = 3, .uni = 4},
                   });
    auto idsOf = [](const std::vector<RowCopy>& rows) {
        std::vector<std::string> out;
        for (const RowCopy& r : rows)
            out.push_back(r[0]);
        return out;
    };
    EXPECT_EQ(idsOf(planetReports(db.path(), 3, {1, 2, 3}, std::string("Планета"))),
              (std::vector<std::string>{"4", "1"}));
    EXPECT_EQ(idsOf(planetReports(db.path(), 3, {1, 2, 3}, std::nullopt)), (std::vector<std::string>{"2", "4", "1"}));
    const auto rows = planetReports(db.path(), 3, {1, 2, 3}, std::string("Луна"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5], "01.02.2026 10:00:00");
    EXPECT_TRUE(planetReports(db.path(), 3, {9, 9, 9}, std::nullopt).empty());
}

} // namespace
} // namespace talvir::browse
