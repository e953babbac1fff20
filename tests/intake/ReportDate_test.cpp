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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composeReportDate(c.month, c.day, c.time, c.now), c.expected);
    }
}

} // namespace
} // namespace talvir::intake
