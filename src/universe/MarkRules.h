// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What loading the marks leaves behind (`MetkaLoad`) and how a mark is given, decided from rows already read.
//
// The rows of one universe come in descending order of mark, equal marks together. The load keeps every
// (mark, nickname) pair for the parsers and lists each distinct mark once, in that order, first item selected.
// A universe without any mark row (or rows that could not be read) loads nothing: the previous pairs stay and
// the universe gets the default row "--": appended, or rewritten to "--" when the current player is among the
// previous pairs (and appended all the same when there is no default row to rewrite, so the next load lists it).
//
//   loadMarks(rows {фарм/Аня, фарм/Гена, --/Метка по умолчанию}, previous, "Аня")
//       -> marks = the three pairs, items = {"фарм", "--"}, defaultRow = None
//   loadMarks(nullopt or {}, previous {фарм/Аня}, "Аня") -> marks = previous, items = {}, defaultRow = Rewrite
//   loadMarks({}, previous {фарм/Аня}, "Боря")           -> marks = previous, items = {}, defaultRow = Append
//   rewritesMarkRow({фарм/Аня}, "Аня") == true; rewritesMarkRow({фарм/Аня}, "аня") == false
#include "intake/ReportRecord.h"
#include "storage/MarkStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::universe {

enum class DefaultMarkRow { None, Append, Rewrite };

struct MarkLoad
{
    bool loaded = false;            // rows were there: marks and items come from them
    intake::MarkList marks;         // MarkList after the load (the previous pairs when nothing was loaded)
    std::vector<std::string> items; // the dialog's list, each distinct mark once; item 0 is the one selected
    DefaultMarkRow defaultRow = DefaultMarkRow::None;
    bool unreadable = false; // the rows could not be read at all (not merely none there)
    bool operator==(const MarkLoad&) const = default;
};

// `rows`: the universe's mark rows as the store gives them; nullopt when they could not be read.
MarkLoad loadMarks(const std::optional<std::vector<storage::MarkRow>>& rows, const intake::MarkList& previous,
                   std::string_view currentPlayer);
inline constexpr auto& MetkaLoad = loadMarks;

// Giving a mark rewrites the player's row when the pairs know the nickname (exactly, case included) and
// appends a row otherwise.
bool rewritesMarkRow(const intake::MarkList& marks, std::string_view nickname);

} // namespace talvir::universe
