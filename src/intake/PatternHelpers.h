// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three text functions every number of a report is read with. Each pattern is compiled once per run
// (Pattern::cached); the results are those of compiling it anew on every call.
//
//   ExtractAll("металла:.([0-9]*)[а-яА-Я]?", "металла: 5 металла: 6") == "56"   (group 1 of every match, joined)
//   StripDots("1.234.567 кристалла: 2.000") == "1234567 кристалла: 2000"
//   PatternFound("Флоты.([0-9]*)[а-яА-Я]?", "Флоты\r\n") == 1,  PatternFound(..., "Флоты\n") == 0
#include <string>
#include <string_view>

namespace talvir::intake {

class Pattern;

// Group 1 of every match, left to right, joined without separator; empty when nothing matched.
std::string ExtractAll(std::string_view pattern, std::string_view subject);
std::string ExtractAll(const Pattern& pattern, std::string_view subject);

// The subject without any "." (the thousands separators of 1.250.000).
std::string StripDots(std::string_view subject);
// The same into `out` (its old text replaced), so a caller reading many subjects reuses one buffer.
void StripDotsInto(std::string_view subject, std::string& out);

// 1 when the whole matches, joined, are not empty (so a pattern that only matches empty text gives 0).
int PatternFound(std::string_view pattern, std::string_view subject);
int PatternFound(const Pattern& pattern, std::string_view subject);

} // namespace talvir::intake
