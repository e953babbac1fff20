// SPDX-License-Identifier: GPL-3.0-or-later
// Compaction of the archive file on real files, with a failure made at each step through the file seam:
// whatever fails, every report is still in zartadb.mdb or zartadb2.mdb and the archive opens at once.
#include "ReportFixture.h"
#include "storage/Archive.h"
#include "storage/ArchiveLock.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/DiskFiles.h"
#include "storage/ReportStore.h"
#include "storage/Transaction.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace talvir::storage;
using talvir::test::makeReport;
using talvir::test::queryCount;
using talvir::test::queryText;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

namespace {

// The real files, with the calls named "operation:file" (file names only) and the named ones made to fail.
class FaultyFiles : public DiskFiles
{
  public:
    std::set<std::string> failing;
    bool halfWrite = false; // a failing compaction leaves a partial copy behind
    std::vector<std::string> calls;
    std::function<void(const std::string& call)> onCall; // sees each call before it runs

    bool exists(const fs::path& file) override
    {
        fails("exists:" + name(file));
        return DiskFiles::exists(file);
    }
    bool remove(const fs::path& file) override { return !fails("remove:" + name(file)) && DiskFiles::remove(file); }
    bool rename(const fs::path& from, const fs::path& to) override
    {
        return !fails("rename:" + name(from) + ">" + name(to)) && DiskFiles::rename(from, to);
    }
    std::optional<std::uintmax_t> size(const fs::path& file) override
    {
        if (fails("size:" + name(file)))
            return std::nullopt;
        return DiskFiles::size(file);
    }
    bool createLike(const fs::path& file, const fs::path& model) override
    {
        return !fails("create:" + name(file)) && DiskFiles::createLike(file, model);
    }
    void compactInto(const fs::path& source, const fs::path& target) override
    {
        if (fails("compact:" + name(source) + ">" + name(target))) {
            if (halfWrite)
                std::ofstream(target, std::ios::binary) << "SQLite format 3" << std::string(3000, 'x');
            throw Error(10, "disk I/O error");
        }
        DiskFiles::compactInto(source, target);
    }
    bool sync(const fs::path& file) override { return !fails("sync:" + name(file)) && DiskFiles::sync(file); }
    bool checkCopy(const fs::path& file) override
    {
        return !fails("check:" + name(file)) && DiskFiles::checkCopy(file);
    }
    bool syncDirectory(const fs::path& directory) override
    {
        return !fails("syncdir") && DiskFiles::syncDirectory(directory);
    }

  private:
    static std::string name(const fs::path& file) { return file.filename().string(); }
    bool fails(const std::string& call)
    {
        if (onCall)
            onCall(call);
        calls.push_back(call);
        return failing.count(call) > 0;
    }
};

// An archive with 300 reports of universe 3 of which 250 were deleted again, so that it has room to shrink,
// and 5 reports of universe 4.
class ArchiveTest : public ::testing::Test
{
  protected:
    ArchiveTest()
    {
        std::vector<talvir::intake::ReportRecord> batch;
        for (int i = 0; i < 300; ++i)
            batch.push_back(makeReport(3, "Игрок" + std::to_string(i), "10.28.2026 14:00:00"));
        for (int i = 0; i < 5; ++i)
            batch.push_back(makeReport(4, "Чужой" + std::to_string(i), "10.28.2026 14:00:00"));
        // One planet each: equal reports would be stored once.
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i][talvir::intake::Field::SolarsystemID] = std::to_string(i + 1);
        ReportStore(db.path()).saveBatch(batch);
        Connection c = Connection::openExisting(db.path());
        c.exec("DELETE FROM planet WHERE Uni = 3 AND ID > 50");
    }

    fs::path backup() const { return db.directory() / "zartadb2.mdb"; }
    fs::path output() const { return db.directory() / "zartadb3.mdb"; }
    static std::string nicknames(const fs::path& file)
    {
        return queryText(file, "SELECT group_concat(nic, ',') FROM (SELECT nic FROM planet ORDER BY ID)");
    }
    static std::string fileText(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDatabase db;
};

TEST(ArchivePaths, PutTwoAndThreeBeforeTheExtension)
{
    struct Case
    {
        const char* archive;
        const char* backup;
        const char* output;
    } cases[] = {
        {"/g/zartadb.mdb", "/g/zartadb2.mdb", "/g/zartadb3.mdb"},
        {"archive", "archive2", "archive3"},
        {"rel/a.b.db", "rel/a.b2.db", "rel/a.b3.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const ArchivePaths p = archivePaths(c.archive);
        EXPECT_EQ(p.archive, fs::path(c.archive));
        EXPECT_EQ(p.backup, fs::path(c.backup));
        EXPECT_EQ(p.output, fs::path(c.output));
    }
}

TEST(CompactionMessage, ShowsMegabytesWithOneDecimalBelowTenAndWholeFromTen)
{
    struct Case
    {
        std::uintmax_t bytes;
        const char* shown;
    } cases[] = {
        {0, "0,0"},       {49999, "0,0"},   {50000, "0,0"}, // half: to the even tenth
        {50001, "0,1"},   {150000, "0,2"},  {176000, "0,2"},  {250000, "0,2"},  {350000, "0,4"},  {1235500, "1,2"},
        {9949999, "9,9"}, {9950000, "10"}, // rounds to ten: shown as a whole number
        {9999999, "10"},  {10000000, "10"}, {10499999, "10"}, {10500000, "10"}, {11500000, "12"}, {123456789, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(compactionMessage(c.bytes, c.bytes),
                  std::string("База данных успешно сжата. C ") + c.shown + " до " + c.shown + " Mb");
    }
    EXPECT_EQ(compactionMessage(176000, 168000), "База данных успешно сжата. C 0,2 до 0,2 Mb");
    EXPECT_EQ(compactionMessage(12600000, 9200000), "База данных успешно сжата. C 13 до 9,2 Mb");
}

TEST_F(ArchiveTest, FirstCompactionKeepsTheOldFileAsBackupAndShrinksTheArchive)
{
    ASSERT_FALSE(fs::exists(backup()));
    const std::string before = nicknames(db.path());
    const std::string original = db.readRaw();
    DiskFiles disk;
    const CompactionResult r = compactArchive(db.path(), disk);
    ASSERT_TRUE(r.ok) << r.message;

    EXPECT_EQ(fileText(backup()), original);
    EXPECT_EQ(r.bytesBefore, original.size());
    EXPECT_EQ(r.bytesAfter, fs::file_size(db.path()));
    EXPECT_LT(r.bytesAfter, r.bytesBefore);
    EXPECT_EQ(r.message, compactionMessage(r.bytesBefore, r.bytesAfter));
    EXPECT_FALSE(fs::exists(output()));
    EXPECT_TRUE(prepareDatabase(db.path()).ok);
    EXPECT_EQ(nicknames(db.path()), before);
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM planet"), 55);
    EXPECT_EQ(queryText(db.path(), "SELECT SortKey || ',' || SelectionValue FROM Properties"), "1,20001");
}

TEST_F(ArchiveTest, SecondCompactionReplacesTheBackup)
{
    DiskFiles disk;
    ASSERT_TRUE(compactArchive(db.path(), disk).ok);
    ReportStore(db.path()).saveBatch({makeReport(3, "Новый", "10.29.2026 09:00:00")});
    const std::string second = db.readRaw();
    const CompactionResult r = compactArchive(db.path(), disk);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(fileText(backup()), second);
    EXPECT_EQ(queryCount(backup(), "SELECT COUNT(*) FROM planet WHERE nic = 'Новый'"), 1);
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM planet WHERE nic = 'Новый'"), 1);
}

TEST_F(ArchiveTest, AFailureAtAnyStepLosesNothingAndLeavesTheArchiveUsable)
{
    struct Case
    {
        const char* name;
        std::set<std::string> failing;
        bool halfWrite;
        bool ok;
    } cases[] = {
        {"leftover copy cannot be removed", {"remove:zartadb3.mdb"}, false, false},
        {"old backup cannot be removed (ignored)", {"remove:zartadb2.mdb"}, false, true},
        {"size before", {"size:zartadb.mdb"}, false, false},
        {"first rename", {"rename:zartadb.mdb>zartadb2.mdb"}, false, false},
        {"new file with the archive's attributes", {"create:zartadb3.mdb"}, false, false},
        {"compaction", {"compact:zartadb2.mdb>zartadb3.mdb"}, false, false},
        {"compaction half written", {"compact:zartadb2.mdb>zartadb3.mdb"}, true, false},
        {"fsync of the copy", {"sync:zartadb3.mdb"}, false, false},
        {"check of the copy", {"check:zartadb3.mdb"}, false, false},
        {"size after", {"size:zartadb3.mdb"}, false, false},
        {"second rename", {"rename:zartadb3.mdb>zartadb.mdb"}, false, false},
        {"directory sync (both files complete)", {"syncdir"}, false, true},
    };
    const std::string expected = nicknames(db.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(backup());
        std::ofstream(backup(), std::ios::binary) << "old backup";
        FaultyFiles files;
        files.failing = c.failing;
        files.halfWrite = c.halfWrite;
        const CompactionResult r = compactArchive(db.path(), files);
        EXPECT_EQ(r.ok, c.ok) << r.message;
        if (!c.ok) {
            EXPECT_EQ(r.message, "Не удалось сжать базу данных.");
        }
        // The failure must have been reached, not skipped.
        EXPECT_TRUE(std::find(files.calls.begin(), files.calls.end(), *c.failing.begin()) != files.calls.end());
        EXPECT_FALSE(fs::exists(output()));
        EXPECT_TRUE(prepareDatabase(db.path()).ok);
        EXPECT_EQ(nicknames(db.path()), expected);
        if (c.ok) {
            EXPECT_EQ(nicknames(backup()), expected);
        }
        // Usable at once: the next intake is stored.
        ReportStore(db.path()).saveBatch({makeReport(3, "после", "10.29.2026 09:00:00")});
        Connection::openExisting(db.path()).exec("DELETE FROM planet WHERE nic = 'после'");
    }
}

TEST_F(ArchiveTest, WhenTheBackupCannotBeRenamedBackTheMessageSaysWhereTheDataIs)
{
    const std::string expected = nicknames(db.path());
    FaultyFiles files;
    files.failing = {"rename:zartadb3.mdb>zartadb.mdb", "rename:zartadb2.mdb>zartadb.mdb"};
    const CompactionResult r = compactArchive(db.path(), files);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Не удалось сжать базу данных. Данные сохранены в файле «zartadb2.mdb»: переименуйте его в "
                         "«zartadb.mdb».");
    EXPECT_FALSE(fs::exists(db.path()));
    EXPECT_FALSE(fs::exists(output()));
    EXPECT_EQ(nicknames(backup()), expected);

    // The next start creates no empty archive over the loss, and the rename the message asks for restores it.
    const DatabaseCheck check = prepareDatabase(db.path());
    EXPECT_FALSE(check.ok);
    EXPECT_FALSE(fs::exists(db.path()));
    fs::rename(backup(), db.path());
    EXPECT_TRUE(prepareDatabase(db.path()).ok);
    EXPECT_EQ(nicknames(db.path()), expected);
}

TEST_F(ArchiveTest, LeftoversOfAnEarlierCompactionAreRemovedFirst)
{
    std::ofstream(output(), std::ios::binary) << "half a copy";
    std::ofstream(output().string() + "-journal", std::ios::binary) << "journal of half a copy";
    std::ofstream(backup().string() + "-journal", std::ios::binary) << std::string(512, '\x7f');
    DiskFiles disk;
    const CompactionResult r = compactArchive(db.path(), disk);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(fs::exists(output()));
    EXPECT_FALSE(fs::exists(output().string() + "-journal"));
    EXPECT_FALSE(fs::exists(backup().string() + "-journal"));
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM planet"), 55);
    EXPECT_EQ(queryCount(backup(), "SELECT COUNT(*) FROM planet"), 55);
}

TEST_F(ArchiveTest, RefusesWhileAJournalLiesBesideTheArchive)
{
    // A journal whose header is zeroed is no hot journal: opening the archive leaves it there.
    const auto journal = db.path().string() + "-journal";
    std::ofstream(journal, std::ios::binary) << std::string(512, '\0') << "rest";
    const std::string original = db.readRaw();
    DiskFiles disk;
    const CompactionResult r = compactArchive(db.path(), disk);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Не удалось сжать базу данных. Рядом с базой данных лежит файл журнала "
                         "«zartadb.mdb-journal»: база данных ещё используется или не восстановлена после сбоя.");
    EXPECT_EQ(db.readRaw(), original);
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(ArchiveTest, RollsBackACrashJournalBeforeCompacting)
{
    TempDatabase crashed(TempDatabase::Missing);
    {
        Connection writer = Connection::openExisting(db.path());
        writer.exec("PRAGMA cache_size = 1");
        Transaction tx(writer);
        writer.exec("UPDATE planet SET nic = 'X', PlanetName = printf('%.5000c', 'z')");
        ASSERT_TRUE(fs::exists(db.path().string() + "-journal"));
        fs::copy_file(db.path(), crashed.path());
        fs::copy_file(db.path().string() + "-journal", crashed.path().string() + "-journal");
    }
    DiskFiles disk;
    const CompactionResult r = compactArchive(crashed.path(), disk);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(nicknames(crashed.path()), nicknames(db.path()));
    EXPECT_FALSE(fs::exists(crashed.path().string() + "-journal"));
}

TEST_F(ArchiveTest, RefusesWhileAnotherConnectionHoldsTheArchive)
{
    const std::string original = db.readRaw();
    for (const char* hold : {"BEGIN; SELECT COUNT(*) FROM planet;", "BEGIN IMMEDIATE;"}) {
        SCOPED_TRACE(hold);
        Connection other = Connection::openExisting(db.path());
        other.exec(hold);
        DiskFiles disk;
        const CompactionResult r = compactArchive(db.path(), disk);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(
            r.message,
            "Не удалось сжать базу данных. База данных занята другой программой: закройте её и повторите сжатие.");
        EXPECT_EQ(db.readRaw(), original);
        EXPECT_FALSE(fs::exists(backup()));
        other.exec("ROLLBACK");
    }
    DiskFiles disk;
    EXPECT_TRUE(compactArchive(db.path(), disk).ok);
}

TEST_F(ArchiveTest, AMissingArchiveIsAFailureThatCreatesNothing)
{
    fs::remove(db.path());
    DiskFiles disk;
    const CompactionResult r = compactArchive(db.path(), disk);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Не удалось сжать базу данных. Файл «zartadb.mdb» не найден.");
    EXPECT_FALSE(fs::exists(db.path()));
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(ArchiveTest, TheCompactedArchiveKeepsTheModeGroupAndOwnerFromItsFirstByte)
{
    // Root (as in CI) can give the archive another owner and group, and compaction must carry them over.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 4321 : ::geteuid();
    const gid_t group = root ? 8765 : ::getegid();
    if (root) {
        ASSERT_EQ(::chown(db.path().c_str(), owner, group), 0);
    }
    const mode_t oldMask = ::umask(022); // 0660 is more than the mask lets a plain create give
    for (mode_t mode : {0600, 0640, 0660}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(db.path().c_str(), mode), 0);
        struct stat before
        {
        };
        ASSERT_EQ(::stat(db.path().c_str(), &before), 0);
        FaultyFiles files;
        bool seen = false;
        files.onCall = [&](const std::string& call) {
            if (call.rfind("compact:", 0) != 0)
                return;
            // Before the first byte is written the new file is there, empty, with the archive's attributes.
            struct stat out
            {
            };
            ASSERT_EQ(::stat(output().c_str(), &out), 0);
            EXPECT_EQ(out.st_size, 0);
            EXPECT_EQ(out.st_mode & 07777, mode);
            EXPECT_EQ(out.st_uid, owner);
            EXPECT_EQ(out.st_gid, group);
            seen = true;
        };
        const CompactionResult r = compactArchive(db.path(), files);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(seen);
        struct stat after
        {
        };
        ASSERT_EQ(::stat(db.path().c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino); // a new file, not the old one kept
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(after.st_gid, group);
    }
    ::umask(oldMask);
}

TEST_F(ArchiveTest, ThroughASymbolicLinkTheTargetIsCompactedAndTheLinkStays)
{
    const fs::path data = db.directory() / "data";
    fs::create_directory(data);
    const fs::path target = data / "alliance.db";
    fs::rename(db.path(), target);
    fs::create_symlink("data/alliance.db", db.path());
    const std::string original = fileText(target);
    const std::string expected = nicknames(target);

    DiskFiles disk;
    const CompactionResult r = compactArchive(db.path(), disk);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(db.path())));
    EXPECT_EQ(fs::read_symlink(db.path()), "data/alliance.db");
    EXPECT_EQ(fileText(data / "alliance2.db"), original);
    EXPECT_FALSE(fs::exists(data / "alliance3.db"));
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_FALSE(fs::exists(output()));
    EXPECT_LT(fs::file_size(target), original.size());
    EXPECT_EQ(nicknames(target), expected);

    // What goes in through the link lands in the compacted target, and a second compaction works the same.
    ReportStore(db.path()).saveBatch({makeReport(3, "Новый", "10.29.2026 09:00:00")});
    EXPECT_EQ(queryCount(target, "SELECT COUNT(*) FROM planet WHERE nic = 'Новый'"), 1);
    ASSERT_TRUE(compactArchive(db.path(), disk).ok);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(db.path())));
    EXPECT_EQ(queryCount(data / "alliance2.db", "SELECT COUNT(*) FROM planet WHERE nic = 'Новый'"), 1);
    EXPECT_EQ(queryCount(target, "SELECT COUNT(*) FROM planet WHERE nic = 'Новый'"), 1);

    // A link whose target is gone is a missing archive: nothing is made, not even beside the link.
    fs::remove(target);
    const CompactionResult missing = compactArchive(db.path(), disk);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "Не удалось сжать базу данных. Файл «alliance.db» не найден.");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(db.path())));
}

TEST_F(ArchiveTest, CompactionHoldsTheLockAloneFromItsCheckUntilTheArchiveIsBack)
{
    const fs::path lock = lockFilePath(db.path());
    const auto othersLockedOut = [&] {
        const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool out = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        ::close(fd);
        return out;
    };
    FaultyFiles files;
    std::vector<std::string> unlocked;
    files.onCall = [&](const std::string& call) {
        if (!othersLockedOut())
            unlocked.push_back(call);
    };
    const CompactionResult r = compactArchive(db.path(), files);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(files.calls.front(), "exists:zartadb.mdb");
    EXPECT_NE(std::find(files.calls.begin(), files.calls.end(), "rename:zartadb3.mdb>zartadb.mdb"), files.calls.end());
    EXPECT_EQ(unlocked, std::vector<std::string>{});
    EXPECT_FALSE(othersLockedOut()); // and given back at the end
}

} // namespace
