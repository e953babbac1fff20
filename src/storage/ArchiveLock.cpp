// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ArchiveLock.h"

#include "storage/Archive.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace talvir::storage {

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultWaitMs = 30000;
constexpr auto kPollStep = std::chrono::milliseconds(50);
// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

bool present(const fs::path& file)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// A regular file (links followed) that begins as every SQLite database does.
bool sqliteFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    static constexpr char kMagic[] = "SQLite format 3"; // with its NUL: 16 bytes
    char head[sizeof kMagic] = {};
    struct stat st
    {
    };
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool read = regular && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    return read && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

// Whether opening `file` takes the lock at all: an archive, or a missing one the check would create or
// give restore advice for. Anything else is refused by the check without a lock file beside it.
bool lockWanted(const fs::path& file, ArchiveNeed need)
{
    const fs::path target = archiveTarget(file);
    if (present(target))
        return sqliteFile(target);
    const ArchivePaths siblings = archivePaths(target);
    if (present(siblings.backup) || present(siblings.output))
        return true;
    std::error_code ec;
    return need == ArchiveNeed::CreateMissing && !fs::is_symlink(fs::symlink_status(file, ec));
}

} // namespace

fs::path archiveTarget(const fs::path& archive)
{
    fs::path at = archive;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            break;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            break;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

fs::path lockFilePath(const fs::path& archive)
{
    return archiveTarget(archive).string() + ".lock";
}

int lockWaitMs()
{
    const char* value = std::getenv("TALVIR_LOCK_WAIT_MS");
    if (!value || !*value)
        return kDefaultWaitMs;
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || ms < 0 || ms > 24L * 3600 * 1000)
        return kDefaultWaitMs;
    return static_cast<int>(ms);
}

ArchiveLock::ArchiveLock(ArchiveLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_state(other.m_state), m_error(std::move(other.m_error))
{
    other.m_state = State::NoLockFile;
}

ArchiveLock& ArchiveLock::operator=(ArchiveLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::NoLockFile);
        m_error = std::move(other.m_error);
    }
    return *this;
}

ArchiveLock::~ArchiveLock()
{
    release();
}

void ArchiveLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor of its open file description lets the lock go
    m_fd = -1;
}

ArchiveLock ArchiveLock::take(const fs::path& archive, Kind kind, int waitMs, const LockWaitHook& onWait)
{
    ArchiveLock lock;
    const fs::path file = lockFilePath(archive);
    // The lock file holds nothing; it stays for the next user, since removing it could split two users
    // between an old and a new file of that name.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // there already, but not ours to write
    if (fd < 0) {
        lock.m_error = std::strerror(errno);
        return lock;
    }
    const int operation = kind == Kind::Shared ? LOCK_SH : LOCK_EX;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            lock.m_error = std::strerror(errno);
            ::close(fd);
            return lock;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::close(fd);
            lock.m_state = State::Busy;
            return lock;
        }
        if (onWait)
            onWait();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPollStep, deadline - now));
    }
    lock.m_fd = fd;
    lock.m_state = State::Held;
    return lock;
}

bool compactionRunning(const fs::path& archive)
{
    const int fd = ::open(lockFilePath(archive).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // no lock file: no compaction could have started
    int rc;
    do
        rc = ::flock(fd, LOCK_SH | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

ArchiveOpening openArchive(const fs::path& file, ArchiveNeed need, const LockWaitHook& onWait, int waitMs)
{
    ArchiveOpening opening;
    if (lockWanted(file, need)) {
        opening.lock = ArchiveLock::take(file, ArchiveLock::Kind::Shared, waitMs, onWait);
        if (opening.lock.state() == ArchiveLock::State::Busy) {
            opening.busy = true;
            opening.check.message = kCompactionInProgress;
            return opening;
        }
    }
    opening.check = need == ArchiveNeed::CreateMissing ? prepareDatabase(file) : prepareExistingDatabase(file);
    return opening;
}

} // namespace talvir::storage
