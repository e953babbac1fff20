// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/MarkRules.h"

#include <algorithm>

namespace talvir::universe {

MarkLoad loadMarks(const std::optional<std::vector<storage::MarkRow>>& rows, const intake::MarkList& previous,
                   std::string_view currentPlayer)
{
    MarkLoad out;
    if (!rows || rows->empty()) {
        out.marks = previous;
        out.unreadable = !rows;
        out.defaultRow = rewritesMarkRow(previous, currentPlayer) ? DefaultMarkRow::Rewrite : DefaultMarkRow::Append;
        return out;
    }
    out.loaded = true;
    out.marks.reserve(rows->size());
    for (const auto& row : *rows) {
        // Equal marks arrive together, so comparing with the row before lists each one once.
        if (out.marks.empty() || row.mark != out.marks.back().mark)
            out.items.push_back(row.mark);
        out.marks.push_back({row.mark, row.nickname});
    }
    return out;
}

bool rewritesMarkRow(const intake::MarkList& marks, std::string_view nickname)
{
    return std::any_of(marks.begin(), marks.end(), [&](const intake::MarkEntry& e) { return e.nickname == nickname; });
}

} // namespace talvir::universe
