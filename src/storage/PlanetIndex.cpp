// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/PlanetIndex.h"

#include "storage/SpareIndexes.h"

#include <algorithm>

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

// Letters, digits and "_" only: a name a statement can hold as it is.
bool plainName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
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
            // The report key serves the same queries: an archive with it never gets the planet index again.
            // Its name goes into the statement's text, so only a plain name is used.
            if (const auto key = reportKeyIndex(reader))
                return plainName(*key) ? key : std::nullopt;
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
