// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the report list shows of a loaded value: long numbers in a compact form, the moon flag as a word,
// and column widths from the longest text of a column.
//
//   compactNumber("368769779") == "3 + [8]",  compactNumber("999") == "999"
//   compactNumber("-1234") == "- + [4]"   (any text is shortened as it stands, counted in characters)
//   compactNumber("1234567890123456") == "1 + [15]",  compactNumber("1,23456789012346E+15") == "1 + [15]"
//   moonMark("True") == "Луна",  columnWidthTwips(12) == 1200
//   groupedNumber("245117") == "245\u202F117",  groupedNumber("-1234") == "-1\u202F234",  groupedNumber("1,2E+15")
//   unchanged (only a plain whole number is grouped, by threes with the narrow no-break space U+202F)
#include <cstddef>
#include <string>
#include <string_view>

namespace talvir::browse {

std::string compactNumber(std::string_view text); // "368769779" -> "3 + [8]"
std::string groupedNumber(std::string_view text); // "245117" -> "245 117" (U+202F between the groups)
std::string moonMark(std::string_view text);      // "True" -> "Луна", else ""
int columnWidthTwips(std::size_t maxTextLength);  // W(n) = 800 if n < 8 else n * 100
constexpr int kTwipsPerPixel = 15;

} // namespace talvir::browse
