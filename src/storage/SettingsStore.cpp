#include "storage/Stores.h"

#include <limits>

namespace talvir::storage {

std::optional<SettingsRow> SettingsStore::read() const
{
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare("SELECT TimeUnit, TimeAmount, SelectionMode, SelectionValue, SortKey, SortDirection,"
                                 " HourOffset FROM Properties ORDER BY ID LIMIT 1");
    if (!query.step())
        return std::nullopt;
    std::int16_t values[7];
    for (int i = 0; i < 7; ++i) {
        // Every setting is read as a signed 16-bit number; a value that is not one makes the row unreadable.
        const std::int64_t v = query.integer(i);
        if (query.isNull(i) || v < std::numeric_limits<std::int16_t>::min() ||
            v > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        values[i] = static_cast<std::int16_t>(v);
    }
    return SettingsRow{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

bool SettingsStore::writeDefaults(const SettingsRow& d) const
{
    Connection db = Connection::openExisting(m_file);
    Statement update = db.prepare("UPDATE Properties SET TimeUnit = ?1, TimeAmount = ?2, SelectionMode = ?3,"
                                  " SelectionValue = ?4, SortKey = ?5, SortDirection = ?6 WHERE ID = 1");
    update.bindAll({std::int64_t{d.timeUnit}, std::int64_t{d.timeAmount}, std::int64_t{d.selectionMode},
                    std::int64_t{d.selectionValue}, std::int64_t{d.sortKey}, std::int64_t{d.sortDirection}});
    update.step();
    return db.changes() > 0;
}

bool SettingsStore::writeHourOffset(std::int16_t hourOffset) const
{
    Connection db = Connection::openExisting(m_file);
    Statement update = db.prepare("UPDATE Properties SET HourOffset = ?1 WHERE ID = 1");
    update.bind(1, std::int64_t{hourOffset});
    update.step();
    return db.changes() > 0;
}

} // namespace talvir::storage
