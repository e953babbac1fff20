// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/PlanetIndex.h"

#include "storage/Schema.h"

namespace talvir::storage {

namespace {

// An index of the table planet: where planet is a view over a renamed table, that table's indexes cannot
// serve a statement on the view (INDEXED BY fails there).
bool hasIndex(Connection& db, const char* name)
{
    Statement s = db.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1 AND tbl_name = 'planet'");
    s.bind(1, std::string(name));
    return s.step();
}

} // namespace

bool hasPlanetIndex(Connection& db)
{
    return hasIndex(db, kPlanetIndexName);
}

std::optional<std::string> ensurePlanetIndex(const std::filesystem::path& file)
{
    try {
        {
            Connection reader = Connection::openExisting(file, true);
            if (hasIndex(reader, kReportKeyIndex))
                return kReportKeyIndex;
            if (hasPlanetIndex(reader))
                return kPlanetIndexName;
        }
        Connection db = Connection::openExisting(file);
        db.exec(kPlanetIndexSql);
        return kPlanetIndexName;
    } catch (const Error&) {
        return std::nullopt; // a read-only file or a busy archive: the queries stay right without it
    }
}

} // namespace talvir::storage
