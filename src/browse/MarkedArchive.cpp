#include "browse/MarkedArchive.h"

#include "storage/MarkedStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace talvir::browse {

std::vector<MarkedEntry> loadMarkedEntries(const std::filesystem::path& db)
{
    std::vector<MarkedEntry> entries;
    for (storage::MarkedRow& row : storage::MarkedStore(db).load()) {
        // The program stores numbers 1..51; another tool's value is kept inside the count's range.
        const std::int64_t number = std::clamp<std::int64_t>(row.number, std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max());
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
