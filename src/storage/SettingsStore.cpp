// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/SettingsStore.h"

#include "storage/Connection.h"

#include <limits>
#include <type_traits>

namespace talvir::storage {

std::optional<SettingsRow> SettingsStore::read() const
{
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare("SELECT TimeUnit, TimeAmount, SelectionMode, SelectionValue, SortKey, SortDirection,"
                                 " HourOffset FROM Properties ORDER BY ID LIMIT 1");
    if (!query.step())
        return std::nullopt;
    SettingsRow row;
    auto read = [&](int column, auto& into) {
        using Kind = std::remove_reference_t<decltype(into)>;
        const std::int64_t v = query.integer(column);
        if (query.isNull(column) || v < std::numeric_limits<Kind>::min() || v > std::numeric_limits<Kind>::max())
            return false;
        into = static_cast<Kind>(v);
        return true;
    };
    // Reading stops at the first value that does not read; what came before stays, the rest stays 0.
    static_cast<void>(read(0, row.timeUnit) && read(1, row.timeAmount) && read(2, row.selectionMode) &&
                      read(3, row.selectionValue) && read(4, row.sortKey) && read(5, row.sortDirection) &&
                      read(6, row.hourOffset));
    return row;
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
