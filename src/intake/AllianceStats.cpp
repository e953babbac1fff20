// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/AllianceStats.h"

#include "intake/Pattern.h"
#include "intake/ReportParser.h"

#include <array>
#include <optional>
#include <vector>

namespace talvir::intake {

namespace {

// A name of non-space characters, bare or with one of the eleven status suffixes, tried in this order.
const std::string_view kNamePiece =
    "(\\S+|\\S+\\s\\(РО\\)|\\S+\\s\\(I\\)\\(РО\\)|\\S+\\s\\(I\\)|\\S+\\s\\(iI\\)|\\S+\\s\\(iI\\)\\(РО\\)|"
    "\\S+\\s\\(B\\)|\\S+\\s\\(РО\\)\\(B\\)|\\S+\\s\\(I\\)\\(РО\\)\\(B\\)|\\S+\\s\\(I\\)\\(B\\)|\\S+\\s\\(iI\\)\\(B\\)|"
    "\\S+\\s\\(iI\\)\\(РО\\)\\(B\\))\\s\\s[0-9]+\\s";
// Points (position), then up to the last fleet points (position) of the line.
const std::string_view kScorePiece = "\\s([0-9]+)\\s\\(([0-9]+)\\).*\\s([0-9]+)\\s\\(([0-9]+)\\)";
const int kScoreGroups = 4;

const std::string_view kHeader = "Имя игрока\tОчков\tОчков(поз)\tФлот\tФлот(поз)\r\n";

std::string_view trimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Group numbers of name, points, points position, fleet, fleet position. They are 1 to 5 unless the tag
// brings groups of its own; the score piece's four groups are then still the last four of the pattern.
std::array<int, 5> columnGroups(int captureCount)
{
    const int shift = captureCount > 1 + kScoreGroups ? captureCount - (1 + kScoreGroups) : 0;
    return {1, 2 + shift, 3 + shift, 4 + shift, 5 + shift};
}

} // namespace

std::string memberPattern(std::string_view tag)
{
    std::string pattern(kNamePiece);
    pattern += trimSpaces(tag);
    pattern += kScorePiece;
    return pattern;
}

AllianceStats allianceStats(std::string_view tag, std::string_view page)
{
    AllianceStats result;
    const std::optional<Pattern> pattern = Pattern::tryCompile(memberPattern(tag), PatternOptions{true});
    if (!pattern) {
        result.ok = false;
        return result;
    }
    const std::array<int, 5> columns = columnGroups(pattern->captureCount());
    const std::string text = withCrlfLineEnds(page);
    std::string lines;
    result.ok = pattern->forEachMatchLimited(text, [&](const std::vector<std::string_view>& groups) {
        ++result.members;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (k > 0)
                lines += '\t';
            if (static_cast<std::size_t>(columns[k]) < groups.size())
                lines += groups[static_cast<std::size_t>(columns[k])];
        }
        lines += "\r\n";
    });
    if (result.members > 0)
        result.table.assign(kHeader).append(lines);
    return result;
}

} // namespace talvir::intake
