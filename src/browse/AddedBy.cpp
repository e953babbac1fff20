// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/AddedBy.h"

#include "browse/RowReading.h"
#include "common/DateTime.h"
#include "common/Numbers.h"

#include <charconv>

namespace talvir::browse {

std::optional<storage::ReportAdded> addedBy(storage::ServerConnection& server, std::string_view universe,
                                            const RowCopy& row)
{
    storage::StoredReportKey key;
    const std::string& id = row[RowField::ID];
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), key.id);
    const auto uni = parseInt16(universe);
    const auto g = detail::coordinateText(row[RowField::GalaxyID]);
    const auto s = detail::coordinateText(row[RowField::SolarsystemID]);
    const auto p = detail::coordinateText(row[RowField::PlanetID]);
    const auto date = DateTime::parseDisplay(row[RowField::date]);
    if (ec != std::errc() || end != id.data() + id.size() || !uni || !g || !s || !p || !date)
        return std::nullopt;
    key.uni = *uni;
    key.galaxy = *g;
    key.system = *s;
    key.position = *p;
    key.planetName = row[RowField::PlanetName];
    key.date = date->sqlText();
    return storage::ServerReportStore(server).added(key);
}

} // namespace talvir::browse
