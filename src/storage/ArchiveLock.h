// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock between the archive's users and its compaction: flock on "<archive>.lock" beside the file the
// archive's name points to (its symbolic links followed). Every program and command holds it shared from
// opening the archive to closing it; compaction holds it exclusively while it moves the files, so no one
// writes into the file that becomes the backup and no one finds the archive's name missing meanwhile.
// A shared hold waits for a compaction up to lockWaitMs() (30 s; TALVIR_LOCK_WAIT_MS sets it). Where the
// lock file cannot be made (a read-only folder) the archive opens without it, and compaction is refused.
// flock locks belong to an open file description: two holds in one process are two users, as two programs.
//
//   ArchiveOpening o = openArchive("/g/zartadb.mdb", ArchiveNeed::CreateMissing);
//   if (!o.check.ok) { say(o.check.message); return o.busy ? 1 : 2; }   // kCompactionInProgress when busy
//   ...                                                                   // o.lock held until o goes
//   archiveTarget("/g/link.db") == "/data/alliance.db"; lockFilePath(that) == "/data/alliance.db.lock"
#include "storage/Database.h"

#include <filesystem>
#include <functional>
#include <string>

namespace talvir::storage {

inline constexpr const char* kCompactionInProgress = "Идёт сжатие базы данных; повторите позже.";

// The file a chain of symbolic links at `archive` ends in (whether that file exists or not); `archive`
// itself when it is no link.
std::filesystem::path archiveTarget(const std::filesystem::path& archive);

// "<archiveTarget(archive)>.lock"
std::filesystem::path lockFilePath(const std::filesystem::path& archive);

// How long a shared hold waits for a compaction: TALVIR_LOCK_WAIT_MS when it holds a whole number >= 0,
// else 30000.
int lockWaitMs();

// Called about every 50 ms while a hold waits, the first time as the wait begins.
using LockWaitHook = std::function<void()>;

class ArchiveLock
{
  public:
    enum class Kind { Shared, Exclusive };
    enum class State {
        Held,       // the lock is held
        NoLockFile, // no lock file could be opened or made: nothing is held (error() says why)
        Busy,       // the wait ran out: nothing is held
    };

    ArchiveLock() = default; // holds nothing (State::NoLockFile, no error)
    ArchiveLock(ArchiveLock&& other) noexcept;
    ArchiveLock& operator=(ArchiveLock&& other) noexcept;
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;
    ~ArchiveLock();

    // Takes the lock of `archive`, creating the lock file when missing, waiting up to `waitMs`.
    static ArchiveLock take(const std::filesystem::path& archive, Kind kind, int waitMs,
                            const LockWaitHook& onWait = {});

    bool held() const { return m_fd >= 0; }
    State state() const { return m_state; }
    const std::string& error() const { return m_error; }
    void release();

  private:
    int m_fd = -1;
    State m_state = State::NoLockFile;
    std::string m_error;
};

// True while someone holds the archive's lock exclusively (a compaction): a shared hold is not had at once.
bool compactionRunning(const std::filesystem::path& archive);

enum class ArchiveNeed {
    CreateMissing, // prepareDatabase: a missing archive is created
    MustExist,     // prepareExistingDatabase: a missing archive is refused
};

struct ArchiveOpening
{
    ArchiveLock lock;    // shared; held unless no lock file could be made or none was needed
    DatabaseCheck check; // the archive's check; !ok with kCompactionInProgress when busy
    bool busy = false;   // a compaction held the lock for the whole wait
};

// The shared hold, then the archive's check under it. A path that names something other than an SQLite
// file, or a missing file that nothing would create or restore, is checked without a lock, so that no lock
// file is left beside a mistyped or foreign path.
ArchiveOpening openArchive(const std::filesystem::path& file, ArchiveNeed need, const LockWaitHook& onWait = {},
                           int waitMs = lockWaitMs());

} // namespace talvir::storage
