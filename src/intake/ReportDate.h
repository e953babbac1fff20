// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Field 5 of a report: the header's month and day, a year, and the time of day as written, composed as
// MM.DD.YYYY HH:MM:SS. The report carries no year, so it gets the latest year that does not put it more than
// two days after the clock at parse time: the clock's own year as a rule, the year before for a December
// report read in January, the year after for a New Year report read just before midnight on a server clock
// ahead of the local one; a 29 February gets the latest such leap year. A date that is not real in any year
// keeps the clock's year; the database write refuses it.
//
//   now 2026-10-08 12:00:00:  composeReportDate("10", "07", "22:11:03", now) == "10.07.2026 22:11:03"
//   now 2026-01-02 10:00:00:  composeReportDate("12", "31", "23:59:00", now) == "12.31.2025 23:59:00"
//   now 2026-12-31 23:30:00:  composeReportDate("01", "01", "00:30:00", now) == "01.01.2027 00:30:00"
#include "common/DateTime.h"

#include <string>
#include <string_view>

namespace talvir::intake {

std::string composeReportDate(std::string_view month, std::string_view day, std::string_view time, const DateTime& now);

} // namespace talvir::intake
