// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/ReportDate.h"

#include <gtest/gtest.h>

namespace talvir::intake {
namespace {

TEST(ReportDate, MonthDayYearAndTimeAsWritten)
{
    struct Case
    {
        const char* name;
        const char* month;
        const char* day;
        const char* time;
        DateTime now;
        const char* expected;
    };
    const DateTime october{2026, 10, 28, 15, 0, 0};
    const DateTime newYear{2026, 1, 2, 10, 0, 0};
    const Case cases[] = {
        {"the header's first number is the month", "10", "28", "14:03:21", october, "10.28.2026 14:03:21"},
        {"December report read in January", "12", "31", "23:59:00", newYear, "12.31.2025 23:59:00"},
        {"two days ahead exactly keeps the year", "01", "04", "10:00:00", newYear, "01.04.2026 10:00:00"},
        {"one second beyond two days", "01", "04", "10:00:01", newYear, "01.04.2025 10:00:01"},
        {"a report of a few hours ago", "01", "02", "09:31:07", newYear, "01.02.2026 09:31:07"},
        {"New Year on a server ahead of the clock", "01", "01", "00:30:00", DateTime{2026, 12, 31, 23, 30, 0},
         "01.01.2027 00:30:00"},
        {"two days into next year exactly", "01", "02", "23:30:00", DateTime{2026, 12, 31, 23, 30, 0},
         "01.02.2027 23:30:00"},
        {"beyond two days into next year is this year's", "01", "03", "00:00:00", DateTime{2026, 12, 31, 23, 30, 0},
         "01.03.2026 00:00:00"},
        {"not a real date keeps the year", "13", "45", "10:00:00", newYear, "13.45.2026 10:00:00"},
        {"a time that is not H:M:S keeps the year", "12", "31", "23:59", newYear, "12.31.2026 23:59"},
        {"text before the month keeps the year", "на 12", "31", "23:59:00", newYear, "на 12.31.2026 23:59:00"},
        {"pieces are kept as written", "7", "3", "1:02:03", october, "7.3.2026 1:02:03"},
        // 29 February exists only in leap years: the latest one that is not more than two days ahead.
        {"29 February read in a leap year", "02", "29", "10:00:00", DateTime{2028, 3, 1, 9, 0, 0},
         "02.29.2028 10:00:00"},
        {"29 February read a year after a leap year", "02", "29", "10:00:00", DateTime{2029, 3, 1, 9, 0, 0},
         "02.29.2028 10:00:00"},
        {"29 February read three years later", "02", "29", "23:59:59", DateTime{2031, 12, 31, 23, 0, 0},
         "02.29.2028 23:59:59"},
        {"29 February two days ahead in a leap year", "02", "29", "10:00:00", DateTime{2028, 2, 27, 10, 0, 0},
         "02.29.2028 10:00:00"},
        {"29 February more than two days ahead is four years old", "02", "29", "10:00:00",
         DateTime{2028, 2, 27, 9, 59, 59}, "02.29.2024 10:00:00"},
        {"29 February across 2100, which is no leap year", "02", "29", "00:00:00", DateTime{2101, 6, 1, 0, 0, 0},
         "02.29.2096 00:00:00"},
        {"29 February read in the February before a leap year", "02", "29", "00:00:00", DateTime{2027, 2, 27, 0, 0, 0},
         "02.29.2024 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composeReportDate(c.month, c.day, c.time, c.now), c.expected);
    }
}

} // namespace
} // namespace talvir::intake
