// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real file operations of compaction: std::filesystem for delete, rename and length, POSIX open, fchown
// and fchmod for the new file's attributes, POSIX fsync for the copy and its directory, SQLite's VACUUM INTO for the
// compacted copy and the start-up schema check.
//
//   DiskFiles disk;
//   CompactionResult r = compactArchive(path, disk);
#include "storage/ArchiveFiles.h"

namespace talvir::storage {

class DiskFiles : public ArchiveFiles
{
  public:
    bool exists(const std::filesystem::path& file) override;
    bool remove(const std::filesystem::path& file) override;
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::optional<std::uintmax_t> size(const std::filesystem::path& file) override;
    bool createLike(const std::filesystem::path& file, const std::filesystem::path& model) override;
    void compactInto(const std::filesystem::path& source, const std::filesystem::path& target) override;
    bool sync(const std::filesystem::path& file) override;
    bool checkCopy(const std::filesystem::path& file) override;
    bool syncDirectory(const std::filesystem::path& directory) override;
};

} // namespace talvir::storage
