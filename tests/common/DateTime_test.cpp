// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace talvir {
namespace {

TEST(DateTime, MakeRejectsDatesThatDoNotExist)
{
    EXPECT_TRUE(DateTime::make(2024, 2, 29));
    EXPECT_FALSE(DateTime::make(2026, 2, 29));
    EXPECT_FALSE(DateTime::make(2026, 13, 45));
    EXPECT_FALSE(DateTime::make(2026, 4, 31));
    EXPECT_FALSE(DateTime::make(2026, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::make(2026, 1, 0));
}

TEST(DateTime, SecondsRoundTripAcrossYearEnd)
{
    const auto t = *DateTime::make(2026, 12, 31, 23, 30, 15);
    EXPECT_EQ(t.addSeconds(1800).sqlText(), "2027-01-01 00:00:15");
    EXPECT_EQ(t.addDays(-365).sqlText(), "2025-12-31 23:30:15");
    EXPECT_EQ(DateTime::fromSeconds(t.toSeconds()), t);
    EXPECT_EQ(DateTime::fromSeconds(0).sqlText(), "1970-01-01 00:00:00");
    EXPECT_EQ(DateTime::fromSeconds(-1).sqlText(), "1969-12-31 23:59:59");
}

TEST(DateTime, Texts)
{
    const auto t = *DateTime::make(2009, 6, 7, 4, 5, 6);
    EXPECT_EQ(t.sqlText(), "2009-06-07 04:05:06");
    EXPECT_EQ(t.displayText(), "07.06.2009 04:05:06");
    EXPECT_EQ(DateTime::parseSql("2009-06-07 04:05:06"), t);
    EXPECT_FALSE(DateTime::parseSql("2009-06-31 04:05:06"));
    EXPECT_FALSE(DateTime::parseSql("2009-6-7 4:5:6"));
    EXPECT_EQ(DateTime::parseDisplay("07.06.2009 04:05:06"), t);
    EXPECT_FALSE(DateTime::parseDisplay("31.06.2009 04:05:06"));
    EXPECT_FALSE(DateTime::parseDisplay("2009-06-07 04:05:06"));
    EXPECT_FALSE(DateTime::parseDisplay("7.6.2009 4:05:06"));
}

TEST(DateTime, LocalTimeOfAnInstantFollowsTheComputersTimeZone)
{
    const char* before = std::getenv("TZ");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    const std::int64_t instant = DateTime::make(2026, 12, 31, 20, 30, 5)->toSeconds(); // UTC
    // POSIX zone texts: "XYZ-10" is ten hours east of UTC, "ABC+3" three hours west.
    const std::pair<const char*, const char*> cases[] = {
        {"UTC0", "31.12.2026 20:30:05"}, {"XYZ-10", "01.01.2027 06:30:05"}, {"ABC+3", "31.12.2026 17:30:05"}};
    for (const auto& [zone, expected] : cases) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(DateTime::localFromSeconds(instant).displayText(), expected) << zone;
    }
    if (kept)
        setenv("TZ", kept->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace talvir
