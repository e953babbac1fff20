// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything in which the two report layouts differ, so one parser reads both: the pattern of every
// field 10..77 (read with ExtractAll for 10..73 and PatternFound for 74..77), the date's lead-in and the
// words of the parse log. The redesign differs only in fields 10..17, the lead-in, the log words and in
// logging the date.
//
//   const ReportLayout& l = ReportLayout::redesign();
//   l.pattern(10) == "Металл:\\s([0-9]*)\\s",  l.dateLeadIn == ") ",  l.universeSuffix == " Новая Вселенная"
#include <array>
#include <string_view>

namespace talvir::intake {

enum class Layout { Classic, Redesign };

struct ReportLayout
{
    static constexpr int kFirstPatternField = 10;
    static constexpr int kLastPatternField = 77;

    std::array<std::string_view, kLastPatternField - kFirstPatternField + 1> patterns;
    std::string_view universeSuffix; // after the universe text on the log's first line
    std::string_view dateLeadIn;     // the date starts after the first of these behind the nickname
    std::string_view fleetSeparator; // the log's line break and word before field 14
    bool logsDate = false;           // the redesign also logs field 5 after the mark

    std::string_view pattern(int field) const
    {
        return patterns.at(static_cast<std::size_t>(field - kFirstPatternField));
    }

    static const ReportLayout& classic();
    static const ReportLayout& redesign();
    static const ReportLayout& of(Layout layout) { return layout == Layout::Redesign ? redesign() : classic(); }
};

} // namespace talvir::intake
