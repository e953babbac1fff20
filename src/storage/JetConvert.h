// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Carries an old archive in the Access (Jet) format over into the program's archive. A missing archive is
// made whole under a scratch name and linked into place only when complete; an existing one gets, in one
// transaction, what it lacks:
//   - the reports it does not hold yet (the import's duplicate-safe save: universe, coordinates, planet name
//     and date);
//   - the universes whose number it does not have, with their own planets (an existing universe keeps its
//     values and its own planets);
//   - the marks of players without one in their universe, copied into every report of the player as giving
//     a mark does; a report of a player with a mark carries that mark;
//   - the settings row only when the archive was made now.
// The old file is read only. A row with a value that does not convert is skipped and listed.
//
//   ConvertCounts c = convertJetArchive("zartadb.jet.mdb", "zartadb.mdb");   // JetError: nothing changed
//   c.reports, c.known, c.skipped.size()
#include "storage/JetArchive.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace talvir::storage {

struct ConvertCounts
{
    std::int64_t universes = 0;  // uni rows added
    std::int64_t ownPlanets = 0; // meplanet rows added
    std::int64_t marks = 0;      // metka rows added
    std::int64_t reports = 0;    // reports added
    std::int64_t known = 0;      // reports the archive held already (or the old file held twice)
    std::vector<JetSkip> skipped;
    bool created = false; // the archive was made by this conversion
};

// Called now and then with the old rows handled so far and their total.
using ConvertProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// `to` missing: made, filled and put in place; otherwise it must be the program's archive (checked, and its
// lock held, by the caller). Throws JetError when the old file cannot be read and Error when the archive
// cannot be written; in both cases nothing is created and the archive is as it was.
ConvertCounts convertJetArchive(const std::filesystem::path& from, const std::filesystem::path& to,
                                const ConvertProgress& progress = {});
// The same for an old archive opened already (so a caller can refuse an unreadable one before it touches `to`).
ConvertCounts convertJetArchive(const JetArchive& old, const std::filesystem::path& to,
                                const ConvertProgress& progress = {});

// The name the old archive keeps beside `archive` when it is carried over in its place:
// "/g/zartadb.mdb" -> "/g/zartadb.jet.mdb".
std::filesystem::path oldArchiveBackup(const std::filesystem::path& archive);

// Carries the old archive that lies at `archive` (or at the file a link there points to) over in its place:
// renames it to oldArchiveBackup (refused when that name is taken), converts it into a new archive under its
// name, and on any failure puts the old file back under its name and passes the error on (JetError with the
// reason in Russian, or Error).
ConvertCounts convertInPlace(const std::filesystem::path& archive, const ConvertProgress& progress = {});

// The five lines of the result, and "Пропущено строк: S" when rows were skipped, each ending in "\n".
std::string convertSummary(const ConvertCounts& counts);

} // namespace talvir::storage
