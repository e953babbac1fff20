// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A civil date and time of day without a time zone (the computer's local time or a report's time).
//
//   auto t = DateTime::make(2026, 12, 31, 23, 0, 0);      // nullopt for 2026-13-45
//   t->addSeconds(3600).sqlText() == "2027-01-01 00:00:00"
//   t->displayText() == "31.12.2026 23:00:00"
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvir {

struct DateTime
{
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // A date that exists and a time of day within 00:00:00..23:59:59; nullopt otherwise.
    static std::optional<DateTime> make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime fromSeconds(std::int64_t secondsSinceEpoch);
    // The computer's local time (its time zone, TZ) of an instant given in seconds since 1970-01-01 00:00:00 UTC.
    static DateTime localFromSeconds(std::int64_t secondsSinceEpoch);
    // "YYYY-MM-DD HH:MM:SS", the form the database holds.
    static std::optional<DateTime> parseSql(std::string_view text);
    // "DD.MM.YYYY HH:MM:SS", the form the lists show.
    static std::optional<DateTime> parseDisplay(std::string_view text);

    std::int64_t toSeconds() const; // seconds since 1970-01-01 00:00:00
    DateTime addSeconds(std::int64_t seconds) const { return fromSeconds(toSeconds() + seconds); }
    DateTime addDays(std::int64_t days) const { return addSeconds(days * 86400); }

    std::string sqlText() const;     // YYYY-MM-DD HH:MM:SS
    std::string displayText() const; // DD.MM.YYYY HH:MM:SS

    auto operator<=>(const DateTime&) const = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

} // namespace talvir
