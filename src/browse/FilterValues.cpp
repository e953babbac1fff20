// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/FilterValues.h"

#include "storage/ReportStore.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace talvir::browse {

std::optional<std::vector<std::string>> filterValues(const std::filesystem::path& db,
                                                     std::optional<FilterKind> filterKind, const std::string& universe)
{
    return filterValues(storage::ReportStore(db), filterKind, universe);
}

std::optional<std::vector<std::string>> filterValues(const storage::ReportArchive& reports,
                                                     std::optional<FilterKind> filterKind, const std::string& universe)
{
    using Column = storage::ReportArchive::Column;
    Column column;
    if (!filterKind)
        return std::nullopt;
    switch (*filterKind) {
    case FilterKind::Alliances:
        column = Column::Alliance;
        break;
    case FilterKind::Players:
        column = Column::Nickname;
        break;
    case FilterKind::Marks:
        column = Column::Mark;
        break;
    case FilterKind::None:
    default:
        return std::nullopt;
    }

    // A universe text that is not a number names no universe, so the list is empty.
    std::string_view text = universe;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int64_t uni = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), uni);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::vector<std::string>{};
    return reports.distinctValues(column, uni);
}

} // namespace talvir::browse
