// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/ReportDate.h"

#include <cstdio>
#include <optional>

namespace talvir::intake {

namespace {

constexpr std::int64_t kTwoDays = 2 * 86400;

// A run of one to four ASCII digits.
std::optional<int> smallNumber(std::string_view text)
{
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The report's moment in `year`, when month, day and an H:M:S time make a real one.
std::optional<DateTime> reportMoment(int year, std::string_view month, std::string_view day, std::string_view time)
{
    const auto m = smallNumber(month);
    const auto d = smallNumber(day);
    const auto firstColon = time.find(':');
    const auto secondColon = firstColon == std::string_view::npos ? firstColon : time.find(':', firstColon + 1);
    if (!m || !d || secondColon == std::string_view::npos)
        return std::nullopt;
    const auto h = smallNumber(time.substr(0, firstColon));
    const auto mi = smallNumber(time.substr(firstColon + 1, secondColon - firstColon - 1));
    const auto s = smallNumber(time.substr(secondColon + 1));
    if (!h || !mi || !s)
        return std::nullopt;
    return DateTime::make(year, *m, *d, *h, *mi, *s);
}

} // namespace

std::string composeReportDate(std::string_view month, std::string_view day, std::string_view time, const DateTime& now)
{
    // The report carries no year: take the latest year that does not put it more than two days after the
    // clock and in which the date exists. So a report of 31 December read on 2 January is last year's, one of
    // 1 January 00:30 read at 23:30 on 31 December (a server clock ahead of the local one) is next year's, not
    // a year old, and one of 29 February read in a later year is the last leap year's. Leap years lie at most
    // eight years apart (2096 and 2104); a date that exists in none of them keeps the clock's year.
    int year = now.year;
    for (int candidate = now.year + 1; candidate >= now.year - 8; --candidate) {
        const auto moment = reportMoment(candidate, month, day, time);
        if (moment && moment->toSeconds() - now.toSeconds() <= kTwoDays) {
            year = candidate;
            break;
        }
    }
    char yearText[16];
    std::snprintf(yearText, sizeof yearText, "%04d", year);
    std::string text;
    text.reserve(month.size() + day.size() + time.size() + 8);
    text.append(month).append(".").append(day).append(".").append(yearText).append(" ").append(time);
    return text;
}

} // namespace talvir::intake
