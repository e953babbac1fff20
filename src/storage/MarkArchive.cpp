// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/MarkArchive.h"

namespace talvir::storage {

intake::MarkList MarkArchive::loadMarkList(std::int64_t uni) const
{
    intake::MarkList marks;
    for (const auto& row : loadMarks(uni))
        marks.push_back({row.mark, row.nickname});
    return marks;
}

} // namespace talvir::storage
