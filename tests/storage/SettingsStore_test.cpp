#include "storage/Stores.h"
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

TEST(SettingsStore, AValueBeyondSixteenBitsMakesTheRowUnreadable)
{
    TempDatabase db;
    Connection::openExisting(db.path()).exec("UPDATE Properties SET SelectionValue = 40000");
    EXPECT_EQ(SettingsStore(db.path()).read(), std::nullopt);
    Connection::openExisting(db.path()).exec("UPDATE Properties SET SelectionValue = NULL");
    EXPECT_EQ(SettingsStore(db.path()).read(), std::nullopt);
}
