// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/PlanetIndex.h"

#include "storage/SpareIndexes.h"

namespace talvir::storage {

bool hasPlanetIndex(Connection& db)
{
    Statement s = db.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1");
    s.bind(1, std::string(kPlanetIndexName));
    return s.step();
}

bool ensurePlanetIndex(const std::filesystem::path& file)
{
    try {
        {
            Connection reader = Connection::openExisting(file, true);
            // The report key serves the same queries: an archive with it never gets the planet index again.
            if (hasPlanetIndex(reader) || hasReportKey(reader))
                return true;
        }
        Connection db = Connection::openExisting(file);
        db.exec(kPlanetIndexSql);
        return true;
    } catch (const Error&) {
        return false; // a read-only file or a busy archive: the queries stay right without it
    }
}

} // namespace talvir::storage
