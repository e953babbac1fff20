#pragma once
// Compaction of the archive file: zartadb.mdb is renamed to the backup zartadb2.mdb, compacted into
// zartadb3.mdb (SQLite's VACUUM INTO), checked, and that copy renamed to zartadb.mdb. The backup keeps the
// uncompacted data until the next compaction. At no step are both the archive and the backup lost: a failed
// step puts the backup back under the archive's name and removes the half-made copy.
//
//   archivePaths("/g/zartadb.mdb") == {"/g/zartadb.mdb", "/g/zartadb2.mdb", "/g/zartadb3.mdb"}
//   DiskFiles disk;
//   auto r = compactArchive("/g/zartadb.mdb", disk);
//   r.ok && r.message == "База данных успешно сжата. C 1236 до 618 Mb"   // 1235500 and 618000 bytes
//   !r.ok && r.message starts with "Не удалось сжать базу данных."     // the archive usable as before
//
// Before anything moves it checks that the archive can be taken over: it opens and closes it once (a crash's
// hot journal is rolled back then), refuses while a journal still lies beside it, and refuses when another
// program holds a lock on it (an exclusive lock is taken and given back). The caller holds no connection.
#include "storage/ArchiveFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace talvir::storage {

// The archive and its two siblings: its name with "2" and "3" before the extension.
struct ArchivePaths
{
    std::filesystem::path archive; // zartadb.mdb
    std::filesystem::path backup;  // zartadb2.mdb: the archive before the last compaction
    std::filesystem::path output;  // zartadb3.mdb: the compacted copy, only during a compaction
};

ArchivePaths archivePaths(const std::filesystem::path& archive);

struct CompactionResult
{
    bool ok = false;
    std::uintmax_t bytesBefore = 0, bytesAfter = 0;
    std::string message; // the success text, or the failure text (beginning "Не удалось сжать базу данных.")
};

CompactionResult compactArchive(const std::filesystem::path& archive, ArchiveFiles& files);

// "База данных успешно сжата. C <before> до <after> Mb", each size bytes / 1000 rounded half to even.
std::string compactionMessage(std::uintmax_t bytesBefore, std::uintmax_t bytesAfter);

} // namespace talvir::storage
