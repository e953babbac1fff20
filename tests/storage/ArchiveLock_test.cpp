// SPDX-License-Identifier: GPL-3.0-or-later
// The lock between the archive's users and its compaction. A second open file description in this process
// stands for another program (flock locks belong to the description): a "compaction" here is an exclusive
// flock on the lock file, a "window" a shared one.
#include "ReportFixture.h"
#include "storage/Archive.h"
#include "storage/ArchiveLock.h"
#include "storage/DiskFiles.h"
#include "support/TempDatabase.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace talvir::storage;
using talvir::test::queryCount;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

namespace {

// Another program's hold on a lock file.
class OtherHold
{
  public:
    OtherHold(const fs::path& lockFile, int operation)
    {
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0 || ::flock(m_fd, operation | LOCK_NB) != 0)
            throw std::runtime_error("no hold on " + lockFile.string());
    }
    ~OtherHold() { release(); }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

  private:
    int m_fd = -1;
};

// True when another program could take the lock file exclusively right now.
bool freeForCompaction(const fs::path& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST(ArchiveLock, TheLockFileLiesBesideTheFileALinkPointsTo)
{
    TempDatabase dir;
    const fs::path data = dir.directory() / "data";
    fs::create_directory(data);
    fs::rename(dir.path(), data / "alliance.db");
    fs::create_symlink("data/alliance.db", dir.directory() / "step.db"); // relative to the link's folder
    fs::create_symlink(dir.directory() / "step.db", dir.path());         // a link to a link
    EXPECT_EQ(fs::canonical(archiveTarget(dir.path())), fs::canonical(data / "alliance.db"));
    EXPECT_EQ(lockFilePath(dir.path()).filename(), "alliance.db.lock");
    EXPECT_EQ(fs::canonical(lockFilePath(dir.path()).parent_path()), fs::canonical(data));
    EXPECT_EQ(archiveTarget(data / "alliance.db"), data / "alliance.db");
    // A dangling link ends in its missing target.
    fs::remove(data / "alliance.db");
    EXPECT_EQ(archiveTarget(dir.path()).filename(), "alliance.db");
}

TEST(ArchiveLock, TheWaitComesFromTheEnvironment)
{
    const char* saved = std::getenv("TALVIR_LOCK_WAIT_MS");
    const std::string keep = saved ? saved : "";
    struct Case
    {
        const char* value; // nullptr: unset
        int ms;
    } cases[] = {{nullptr, 30000}, {"250", 250}, {"0", 0}, {"-5", 30000}, {"2.5", 30000}, {"", 30000}, {"x", 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            ::setenv("TALVIR_LOCK_WAIT_MS", c.value, 1);
        else
            ::unsetenv("TALVIR_LOCK_WAIT_MS");
        EXPECT_EQ(lockWaitMs(), c.ms);
    }
    if (saved)
        ::setenv("TALVIR_LOCK_WAIT_MS", keep.c_str(), 1);
    else
        ::unsetenv("TALVIR_LOCK_WAIT_MS");
}

TEST(ArchiveLock, AnOpenArchiveHoldsItSharedAndKeepsCompactionOut)
{
    TempDatabase db;
    {
        ArchiveOpening open = openArchive(db.path(), ArchiveNeed::MustExist, {}, 0);
        ASSERT_TRUE(open.check.ok) << open.check.message;
        EXPECT_TRUE(open.lock.held());
        EXPECT_FALSE(freeForCompaction(lockFilePath(db.path())));
        // A second program opens it beside the first.
        ArchiveOpening second = openArchive(db.path(), ArchiveNeed::CreateMissing, {}, 0);
        EXPECT_TRUE(second.check.ok);
        EXPECT_TRUE(second.lock.held());

        DiskFiles disk;
        const CompactionResult r = compactArchive(db.path(), disk);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(
            r.message,
            "Не удалось сжать базу данных. База данных занята другой программой: закройте её и повторите сжатие.");
        EXPECT_FALSE(fs::exists(db.directory() / "zartadb2.mdb"));
    }
    EXPECT_TRUE(freeForCompaction(lockFilePath(db.path())));
    DiskFiles disk;
    EXPECT_TRUE(compactArchive(db.path(), disk).ok);
}

TEST(ArchiveLock, OpeningWaitsForACompactionAndGivesUpWithItsMessage)
{
    for (bool archiveThere : {true, false}) {
        SCOPED_TRACE(archiveThere ? "archive in place" : "archive renamed to the backup meanwhile");
        TempDatabase db;
        if (!archiveThere)
            fs::rename(db.path(), db.directory() / "zartadb2.mdb");
        OtherHold compaction(lockFilePath(db.path()), LOCK_EX);
        for (ArchiveNeed need : {ArchiveNeed::CreateMissing, ArchiveNeed::MustExist}) {
            int calls = 0;
            const auto start = std::chrono::steady_clock::now();
            ArchiveOpening open = openArchive(
                db.path(), need, [&] { ++calls; }, 200);
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
            EXPECT_FALSE(open.check.ok);
            EXPECT_TRUE(open.busy);
            EXPECT_FALSE(open.lock.held());
            EXPECT_EQ(open.check.message, kCompactionInProgress);
            EXPECT_GE(calls, 2);
        }
        EXPECT_EQ(fs::exists(db.path()), archiveThere); // nothing created under a compaction
        // Without a lock of its own the check itself gives no restore advice under a running compaction.
        const DatabaseCheck bare = prepareDatabase(db.path());
        if (!archiveThere) {
            EXPECT_EQ(bare.message, kCompactionInProgress);
            EXPECT_EQ(prepareExistingDatabase(db.path()).message, kCompactionInProgress);
        }
        compaction.release();
        const ArchiveOpening after = openArchive(db.path(), ArchiveNeed::MustExist, {}, 0);
        EXPECT_EQ(after.check.ok, archiveThere);
        if (!archiveThere) {
            EXPECT_NE(after.check.message.find("Восстановите архив из файла zartadb2.mdb"), std::string::npos)
                << after.check.message;
        }
    }
}

TEST(ArchiveLock, OpeningGoesOnWhenTheCompactionEnds)
{
    TempDatabase db;
    OtherHold compaction(lockFilePath(db.path()), LOCK_EX);
    std::atomic<int> calls{0};
    std::thread ends([&] {
        while (calls.load() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        compaction.release();
    });
    ArchiveOpening open = openArchive(
        db.path(), ArchiveNeed::MustExist, [&] { ++calls; }, 10000);
    ends.join();
    EXPECT_TRUE(open.check.ok) << open.check.message;
    EXPECT_FALSE(open.busy);
    EXPECT_TRUE(open.lock.held());
}

TEST(ArchiveLock, WithoutALockFileTheArchiveOpensAndCompactionIsRefused)
{
    // A folder where the lock file would go stands for a folder the program cannot write: no open() makes it.
    TempDatabase db;
    fs::create_directory(lockFilePath(db.path()));
    ArchiveOpening open = openArchive(db.path(), ArchiveNeed::MustExist, {}, 0);
    EXPECT_TRUE(open.check.ok) << open.check.message;
    EXPECT_FALSE(open.lock.held());
    EXPECT_EQ(open.lock.state(), ArchiveLock::State::NoLockFile);
    EXPECT_FALSE(open.lock.error().empty());

    const std::string original = db.readRaw();
    DiskFiles disk;
    const CompactionResult r = compactArchive(db.path(), disk);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.rfind("Не удалось сжать базу данных. Не удалось создать файл блокировки «zartadb.mdb.lock»", 0),
              0u)
        << r.message;
    EXPECT_EQ(db.readRaw(), original);
    EXPECT_FALSE(fs::exists(db.directory() / "zartadb2.mdb"));
}

TEST(ArchiveLock, NoLockFileIsLeftBesideAForeignOrMistypedPath)
{
    TempDatabase dir(TempDatabase::Missing);
    dir.writeRaw("просто текст\n");
    const ArchiveOpening foreign = openArchive(dir.path(), ArchiveNeed::CreateMissing, {}, 0);
    EXPECT_FALSE(foreign.check.ok);
    const ArchiveOpening mistyped = openArchive(dir.directory() / "nope.db", ArchiveNeed::MustExist, {}, 0);
    EXPECT_FALSE(mistyped.check.ok);
    EXPECT_EQ(mistyped.check.message, "Файл базы данных «" + (dir.directory() / "nope.db").string() + "» не найден.");
    EXPECT_FALSE(fs::exists(lockFilePath(dir.path())));
    EXPECT_FALSE(fs::exists(dir.directory() / "nope.db.lock"));
    // A new archive is created under its lock.
    const ArchiveOpening fresh = openArchive(dir.directory() / "new.db", ArchiveNeed::CreateMissing, {}, 0);
    EXPECT_TRUE(fresh.check.ok && fresh.check.created) << fresh.check.message;
    EXPECT_TRUE(fresh.lock.held());
}

} // namespace
