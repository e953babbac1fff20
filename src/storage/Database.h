// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive file: zartadb.mdb beside the executable (another path with --db). A missing file is created
// with the five tables and the settings row; a file that is not this program's database is never touched.
// A missing file with zartadb2.mdb or zartadb3.mdb beside it is a compaction that did not end, not a first
// start: nothing is created and the message says to restore the archive from the one that is there
// (zartadb2.mdb first), or, while a compaction holds the archive's lock, to try again later. A symbolic link
// counts as the file it points to: the siblings are looked for beside the target, and a link whose target is
// missing is a missing archive that is never created through the link. Callers take the archive's lock
// first (openArchive in ArchiveLock.h).
//
//   auto check = prepareDatabase(path);
//   if (!check.ok) { show(check.message); exit; }   // Russian text naming the file
#include <filesystem>
#include <functional>
#include <string>

namespace talvir::storage {

// The file name the program's own texts use.
inline constexpr const char* kDatabaseFileName = "zartadb.mdb";

// <directory of the executable>/zartadb.mdb
std::filesystem::path defaultDatabasePath(const std::filesystem::path& executableDir);

struct DatabaseCheck
{
    bool ok = false;
    bool created = false; // the file was missing and has been created
    std::string message;  // when !ok: a Russian message that names the file (old Jet format told apart)
};

// Creates a missing file without compaction siblings (tables, indexes, the settings row SortKey 1, SelectionMode 3,
// SelectionValue 20001, TimeUnit 0, TimeAmount 1, SortDirection 1, HourOffset 0) under a scratch name beside it
// and links it into place, so the file is never seen half-made and a start that loses the race to create it opens
// the winner's; checks an existing one without changing it (a trigger or a view makes it foreign). The creator
// holds an exclusive flock on its scratch file; scratch files of creations that were killed (no live pid, the
// lock free at once) are removed first.
DatabaseCheck prepareDatabase(const std::filesystem::path& file);

// Creates the missing archive `file` as prepareDatabase does, with `fill` run on the new archive (given the
// scratch file's path) before it is linked into place, so the archive appears only complete. What `fill`
// throws removes the scratch file and is passed on; a file that took the name meanwhile is never replaced
// (Error). Returns nothing: the archive is there when it returns.
void createFilledDatabase(const std::filesystem::path& file,
                          const std::function<void(const std::filesystem::path&)>& fill);

// prepareDatabase for upkeep, which has nothing to do on a new archive: a missing file is refused (the
// compaction message when its siblings lie there) and never created.
DatabaseCheck prepareExistingDatabase(const std::filesystem::path& file);

} // namespace talvir::storage
