// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/MarkedArchive.h"

#include "browse/RaidFigures.h"
#include "browse/RowReading.h"
#include "common/Distance.h"
#include "storage/MarkedStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace talvir::browse {

namespace {

// The distance of a kept entry, measured again from the planet of its origin, so an entry an earlier version
// kept shows the distance the list shows now. An origin or a target that does not read keeps its text.
void measureAgain(RowCopy& row, const std::string& origin)
{
    const auto own = originCoordinates(origin);
    const auto g = detail::coordinateText(row[RowField::GalaxyID]);
    const auto s = detail::coordinateText(row[RowField::SolarsystemID]);
    const auto p = detail::coordinateText(row[RowField::PlanetID]);
    if (own && g && s && p)
        row[RowField::Distance] = std::to_string(reportDistance((*own)[0], (*own)[1], (*own)[2], *g, *s, *p));
}

} // namespace

std::vector<MarkedEntry> loadMarkedEntries(const std::filesystem::path& db)
{
    std::vector<MarkedEntry> entries;
    for (storage::MarkedRow& row : storage::MarkedStore(db).load()) {
        // The program stores numbers 1..51; another tool's value is kept inside the count's range.
        const std::int64_t number = std::clamp<std::int64_t>(row.number, std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max());
        measureAgain(row.row, row.origin);
        entries.push_back({std::move(row.row), std::move(row.origin), static_cast<std::int16_t>(number)});
    }
    return entries;
}

void storeMarkedEntries(const std::filesystem::path& db, const std::vector<MarkedEntry>& entries)
{
    std::vector<storage::MarkedRow> rows;
    rows.reserve(entries.size());
    for (const MarkedEntry& entry : entries)
        rows.push_back({entry.row, entry.origin, entry.number});
    storage::MarkedStore(db).save(rows);
}

} // namespace talvir::browse
