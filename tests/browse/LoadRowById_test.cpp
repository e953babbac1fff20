// SPDX-License-Identifier: GPL-3.0-or-later
// One stored report read by its ID, as the report list loads a row (the detail view's source).
#include "browse/ArchiveFixture.h"
#include "browse/ResultSet.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

TEST(LoadRowById, TheRowAsTheListLoadsItWithinItsUniverseOnly)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {{.galaxy = 1,
                                    .system = 90,
                                    .position = 5,
                                    .date = "2026-06-15 11:30:00",
                                    .nic = "O'Neil",
                                    .planetName = "Колония",
                                    .metal = 368769779,
                                    .assaultPower = 10000000000.0,
                                    .moon = 1},
                                   {.galaxy = 2, .planetName = "Чужая", .uni = 4}});
    const storage::OwnPlanetRow own{"1", "100", "5", ""};

    const auto row = loadRowById(db.path(), 1, 3, own);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0], "1");
    EXPECT_EQ((*row)[4], "True");
    EXPECT_EQ((*row)[5], "15.06.2026 11:30:00");
    EXPECT_EQ((*row)[6], "O'Neil");
    EXPECT_EQ((*row)[9], "Колония");
    EXPECT_EQ((*row)[10], "368769779");
    EXPECT_EQ((*row)[56], "10000000000");
    EXPECT_EQ((*row)[78], "3650");

    EXPECT_FALSE(loadRowById(db.path(), 2, 3, own)); // universe 4's report
    EXPECT_FALSE(loadRowById(db.path(), 3, 3, own));
    EXPECT_EQ((*loadRowById(db.path(), 2, 4, own))[9], "Чужая");
}

} // namespace
} // namespace talvir::browse
