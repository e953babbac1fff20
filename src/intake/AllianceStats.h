// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The member table of one alliance, made from a pasted statistics page. A member line is a name (alone or
// with one space and a status suffix such as "(РО)" or "(I)(B)"), two white-space characters, a number,
// one white-space character, the alliance tag, one white-space character, the points and their position
// in parentheses, and at the end of the same line the fleet points with theirs. The typed tag is a piece
// of the pattern, so "." or "|" in it keep their pattern meaning; letters match in either case.
//
//   allianceStats(" ТЕГ ", "1\tВася (I)(B)  5 тег 1200 (7) 0 (0) 300 (12)\n")
//   -> ok, members == 1, table == "Имя игрока\tОчков\tОчков(поз)\tФлот\tФлот(поз)\r\n"
//                                  "Вася (I)(B)\t1200\t7\t300\t12\r\n"
//   allianceStats("ТЕГ", "no member here") -> ok, members == 0, table empty (the box stays as it is)
//   allianceStats("(", page) -> !ok, members == 0 ("Не удалось обработать доклад.")
//
// A pure function of its two texts: every call compiles its own pattern, so a fuzzer may call it freely.
#include <cstddef>
#include <string>
#include <string_view>

namespace talvir::intake {

struct AllianceStats
{
    bool ok = true;          // false: the tag makes no valid pattern, or matching gave up on the work limit
    std::size_t members = 0; // member lines found (those before the failure when !ok)
    std::string table;       // header and one CR LF-ended line per member; empty when members == 0
};

// The member pattern: the name piece, `tag` without the spaces at its ends, the score piece.
std::string memberPattern(std::string_view tag);

// `page` may end its lines in LF alone: every LF without a CR gets one first, as for the report parsers.
AllianceStats allianceStats(std::string_view tag, std::string_view page);

} // namespace talvir::intake
