// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/Settings.h"

#include <gtest/gtest.h>

namespace talvir::universe {
namespace {

TEST(SettingsDefaults, StoredRowBecomesDefaultsWithOutOfRangeIndexesFallingBackToTheFirstItem)
{
    struct Case
    {
        const char* name;
        storage::SettingsRow row;
        ReportDefaults expected;
    };
    const Case cases[] = {
        {"shipped row", {0, 1, 3, 20001, 1, 1, 0}, {0, "1", 3, "20001", 1, 1}},
        {"two galaxies away", {0, 1, 3, 40000, 1, 1, 0}, {0, "1", 3, "40000", 1, 1}},
        {"last items", {4, -5, 3, 0, 12, 1, 2}, {4, "-5", 3, "0", 12, 1}},
        {"time unit 7", {7, 1, 3, 20001, 1, 1, 0}, {0, "1", 3, "20001", 1, 1}},
        {"negative indexes", {-1, 1, -2, 5, -3, -4, 0}, {0, "1", 0, "5", 0, 0}},
        {"loot per hour, after the thirteen", {0, 1, 3, 20001, 13, 0, 0}, {0, "1", 3, "20001", 13, 0}},
        {"just past each list", {5, 1, 4, 5, 14, 2, 0}, {0, "1", 0, "5", 0, 0}},
        {"unreadable settings: zeros", {}, {0, "0", 0, "0", 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(defaultsFromRow(c.row), c.expected);
    }
}

TEST(SettingsDefaults, SaveKeepsTheRowReadable)
{
    const auto row = rowFromDefaults({4, " 24 ", 2, "-32768", 12, 1}, -2);
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (storage::SettingsRow{4, 24, 2, -32768, 12, 1, -2}));
    EXPECT_EQ(rowFromDefaults({0, "1", 3, "20001", 13, 0}, 0)->sortKey, 13); // "По добыче в час"
    // The selection value is a distance: 32 bits.
    EXPECT_EQ(rowFromDefaults({0, "1", 3, "2147483647", 1, 1}, 0)->selectionValue, 2147483647);
    EXPECT_EQ(rowFromDefaults({0, "1", 3, " 40000 ", 1, 1}, 0)->selectionValue, 40000);

    struct Reject
    {
        const char* name;
        ReportDefaults defaults;
    };
    const Reject rejects[] = {
        {"fraction", {0, "2.5", 3, "20001", 1, 1}},
        {"letters", {0, "1", 3, "abc", 1, 1}},
        {"empty amount", {0, "", 3, "20001", 1, 1}},
        {"time amount above 16 bits", {0, "32768", 3, "1", 1, 1}},
        {"distance above 32 bits", {0, "1", 3, "2147483648", 1, 1}},
        {"distance below 32 bits", {0, "1", 3, "-2147483649", 1, 1}},
        {"fractional distance", {0, "1", 3, "40000.5", 1, 1}},
        {"below 16 bits", {0, "-32769", 3, "1", 1, 1}},
        {"time index outside", {5, "1", 3, "1", 1, 1}},
        {"sort index outside", {0, "1", 3, "1", 14, 1}},
    };
    for (const auto& r : rejects) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(rowFromDefaults(r.defaults, 0));
    }
}

TEST(SettingsHourOffset, HoursBoxReading)
{
    using Kind = HourOffsetInput::Kind;
    struct Case
    {
        const char* name;
        std::string_view text;
        Kind kind;
        std::int16_t hours;
    };
    const Case cases[] = {
        {"minus two", "-2", Kind::Hours, -2},         {"blanks", " 3 ", Kind::Hours, 3},
        {"half goes to even", "2.5", Kind::Hours, 2}, {"letters", "abc", Kind::NotANumber, 0},
        {"empty", "", Kind::NotANumber, 0},           {"lone minus", "-", Kind::NotANumber, 0},
        {"too large", "40000", Kind::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in = readHourOffset(c.text);
        EXPECT_EQ(in.kind, c.kind);
        EXPECT_EQ(in.hours, c.hours);
    }
}

TEST(SettingsHourOffset, ServerClockIsLocalPlusOffsetAcrossDayAndYear)
{
    const auto local = *DateTime::make(2026, 10, 8, 12, 0, 0);
    EXPECT_EQ(serverTime(local, -2).displayText(), "08.10.2026 10:00:00");
    EXPECT_EQ(serverTime(local, 0), local);
    EXPECT_EQ(serverTime(*DateTime::make(2026, 12, 31, 23, 30, 0), 1).displayText(), "01.01.2027 00:30:00");
    EXPECT_EQ(serverTime(*DateTime::make(2027, 1, 1, 1, 0, 0), -3).displayText(), "31.12.2026 22:00:00");
}

} // namespace
} // namespace talvir::universe
