// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number rules shared by the whole program: every count, index, level and coordinate is a signed 16-bit
// whole number, and whatever is taken to a whole number goes to the nearest one, halves to the even one.
//
//   parseInt16(" 12 ") == 12, parseInt16("2.5") == 2, parseInt16("3.5") == 4, parseInt16("40000") == nullopt,
//   parseFieldDecimal("2,5") == 2.5,
//   parseInt32("40000") == 40000
//   formatNumber(1e10) == "10000000000", formatNumber(2.5) == "2.5"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvir {

// An ASCII digit '0'..'9' (not the locale's notion, which may take other characters).
constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

// A decimal number as typed: surrounding blanks, a sign and a fractional part allowed ("-3", " 1.5 ").
std::optional<double> parseDecimal(std::string_view text);

// A decimal number as typed into a field of a tab: parseDecimal with a comma standing for the point, so
// "2,5" and "2.5" read alike (one separator at most: "2,5.1" does not read).
std::optional<double> parseFieldDecimal(std::string_view text);

// A number taken to the nearest whole one (halves to even); nullopt outside -32768..32767.
std::optional<std::int16_t> roundToInt16(double value);

// parseDecimal, taken to the nearest whole number; nullopt when unreadable or outside -32768..32767.
std::optional<std::int16_t> parseInt16(std::string_view text);

// The same reading in -2147483648..2147483647, for the one amount that is a distance (160000 is eight galaxies).
std::optional<std::int32_t> parseInt32(std::string_view text);

// Plain decimal text of a double: no grouping, no exponent, no trailing ".0" for whole numbers.
std::string formatNumber(double value);

} // namespace talvir
