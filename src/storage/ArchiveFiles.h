// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file operations compaction is made of, behind one interface so that each can be made to fail in a test
// (DiskFiles is the real one). Every operation reports failure by its result and never throws, except
// compactInto, which throws storage::Error as every other database operation does.
//
//   DiskFiles disk;
//   disk.rename(dir / "zartadb.mdb", dir / "zartadb2.mdb");     // false: nothing moved
//   disk.createLike(dir / "zartadb3.mdb", dir / "zartadb2.mdb");   // empty, with the archive's mode and group
//   disk.compactInto(dir / "zartadb2.mdb", dir / "zartadb3.mdb"); // a compacted copy, or Error
#include <cstdint>
#include <filesystem>
#include <optional>

namespace talvir::storage {

class ArchiveFiles
{
  public:
    virtual ~ArchiveFiles() = default;

    virtual bool exists(const std::filesystem::path& file) = 0;
    // True when the file is gone afterwards (also when there was none).
    virtual bool remove(const std::filesystem::path& file) = 0;
    // Atomic; false when nothing moved.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual std::optional<std::uintmax_t> size(const std::filesystem::path& file) = 0;
    // Creates the empty file `file` (it must not be there) with the permission bits, the group and, when run
    // as root, the owner of `model`, before any byte is written into it; false when it cannot. Where the group
    // cannot be given, the group gets no access rather than another group getting it.
    virtual bool createLike(const std::filesystem::path& file, const std::filesystem::path& model) = 0;
    // Writes a compacted copy of the closed database `source` into `target`, a new or empty file; throws Error.
    virtual void compactInto(const std::filesystem::path& source, const std::filesystem::path& target) = 0;
    // The file's content is on the disk (fsync).
    virtual bool sync(const std::filesystem::path& file) = 0;
    // The file opens as this program's database: the start-up schema check and SQLite's quick check pass.
    virtual bool checkCopy(const std::filesystem::path& file) = 0;
    // The directory's entries (the renames) are on the disk.
    virtual bool syncDirectory(const std::filesystem::path& directory) = 0;
};

} // namespace talvir::storage
