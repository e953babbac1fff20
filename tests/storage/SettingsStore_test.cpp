// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Connection.h"
#include "storage/SettingsStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace talvir::storage;
using talvir::test::TempDatabase;

TEST(SettingsStore, ReadsTheShippedRowAndWritesBothParts)
{
    TempDatabase db;
    SettingsStore settings(db.path());
    const SettingsRow shipped{0, 1, 3, 20001, 1, 1, 0};
    EXPECT_EQ(settings.read(), shipped);

    EXPECT_TRUE(settings.writeDefaults({3, 12, 1, -5, 12, 0, 99})); // the offset is not one of the defaults
    EXPECT_EQ(settings.read(), (SettingsRow{3, 12, 1, -5, 12, 0, 0}));
    EXPECT_TRUE(settings.writeHourOffset(-2));
    EXPECT_EQ(settings.read(), (SettingsRow{3, 12, 1, -5, 12, 0, -2}));
}

TEST(SettingsStore, WithoutTheRowNothingIsWritten)
{
    TempDatabase db;
    Connection::openExisting(db.path()).exec("UPDATE Properties SET ID = 2");
    SettingsStore settings(db.path());
    EXPECT_FALSE(settings.writeDefaults({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(settings.writeHourOffset(3));
    EXPECT_EQ(settings.read(), (SettingsRow{0, 1, 3, 20001, 1, 1, 0})); // the first row, untouched

    Connection::openExisting(db.path()).exec("DELETE FROM Properties");
    EXPECT_EQ(settings.read(), std::nullopt);
}

TEST(SettingsStore, ReadingStopsAtTheFirstUnreadableValueAndKeepsWhatCameBefore)
{
    // The selection value is a distance and reads as a 32-bit number; the other six keep to 16 bits.
    struct Case
    {
        const char* name;
        const char* change;
        SettingsRow expected;
    };
    const Case cases[] = {
        {"a distance beyond 16 bits", "SelectionValue = 40000", {0, 1, 3, 40000, 1, 1, 0}},
        {"the largest distance", "SelectionValue = 2147483647", {0, 1, 3, 2147483647, 1, 1, 0}},
        {"a distance beyond 32 bits", "SelectionValue = 2147483648", {0, 1, 3, 0, 0, 0, 0}},
        {"no distance", "SelectionValue = NULL", {0, 1, 3, 0, 0, 0, 0}},
        {"a sort key beyond 16 bits", "SortKey = 40000, SortDirection = 0, HourOffset = -2", {0, 1, 3, 20001, 0, 0, 0}},
        {"an hour offset beyond 16 bits", "TimeUnit = 2, HourOffset = -32769", {2, 1, 3, 20001, 1, 1, 0}},
        {"the first value unreadable", "TimeUnit = NULL", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        Connection::openExisting(db.path()).exec(std::string("UPDATE Properties SET ") + c.change);
        EXPECT_EQ(SettingsStore(db.path()).read(), c.expected);
    }
}

TEST(SettingsStore, StoresADistanceBeyondSixteenBits)
{
    TempDatabase db;
    SettingsStore settings(db.path());
    EXPECT_TRUE(settings.writeDefaults({3, 12, 3, 2147483647, 0, 0, 0}));
    EXPECT_EQ(settings.read(), (SettingsRow{3, 12, 3, 2147483647, 0, 0, 0}));
}
