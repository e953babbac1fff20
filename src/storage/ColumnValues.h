// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts turned into the value a column holds, as the database does when a record is written. A text that
// does not convert gives nullopt, and the writer fails the whole write.
//
//   wholeNumber("1250000") == 1250000,  wholeNumber("") == nullopt,  wholeNumber("12a") == nullopt
//   fractionalNumber("10000000000") == 1e10
//   reportDate("10.28.2026 14:03:21") == "2026-10-28 14:03:21",  reportDate("13.45.2026 10:00:00") == nullopt
//   typedWholeNumber(" 2.5 ") == 2   (a number as the universe tab accepts it, halves to the even neighbour)
#include "storage/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvir::storage {

enum class ColumnKind { Integer, Real, Text, Date };

// Kind of report column j (1..78) of tables planet and meplanet.
ColumnKind reportColumnKind(int field);
// SQL type of a kind in the STRICT tables (Date is held as TEXT "YYYY-MM-DD HH:MM:SS").
const char* sqlType(ColumnKind kind);

// An optional sign and decimal digits, nothing else, within 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view text);
// An optional sign, digits, at most one decimal point.
std::optional<double> fractionalNumber(std::string_view text);
// "MM.DD.YYYY HH:MM:SS" (month first; month, day and hour may have one digit) or already "YYYY-MM-DD HH:MM:SS",
// as the database's text "YYYY-MM-DD HH:MM:SS"; nullopt for a date or time that does not exist.
std::optional<std::string> reportDate(std::string_view text);
// A number as typed in the universe tab (blanks, sign, fractional part), taken to the nearest whole number.
std::optional<std::int64_t> typedWholeNumber(std::string_view text);

// `text` converted for a column of `kind`; nullopt when it does not convert.
std::optional<Value> columnValue(ColumnKind kind, std::string_view text);

} // namespace talvir::storage
