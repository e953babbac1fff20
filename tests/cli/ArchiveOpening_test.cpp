// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that opens an archive, run as a user runs it, beside another program: the same restore
// advice after a compaction that did not end, and the wait for a compaction in progress (this test process
// holds the lock as the compaction would).
#include "storage/ArchiveLock.h"
#include "storage/ReportFixture.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using talvir::test::CliRun;
using talvir::test::runCli;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

// Each command's arguments for the archive `db`, with nothing else to go wrong.
std::vector<std::vector<std::string>> commandsOn(const fs::path& db)
{
    const std::string d = db.string();
    return {
        {"import", "--db", d, "--uni", "3"},
        {"mark", "--db", d, "--uni", "3", "--list"},
        {"clean", "--db", d, "--uni", "3"},
        {"dedupe", "--db", d},
        {"compact", "--db", d},
        {"query", "--db", d, "--uni", "3", "--own", "1:100:5"},
        {"history", "--db", d, "--uni", "3", "--planet", "1:100:5"},
        {"detail", "--db", d, "--uni", "3", "--id", "1", "--own", "1:100:5"},
    };
}

class ShortLockWait
{
  public:
    explicit ShortLockWait(const char* ms) { ::setenv("TALVIR_LOCK_WAIT_MS", ms, 1); }
    ~ShortLockWait() { ::unsetenv("TALVIR_LOCK_WAIT_MS"); }
};

int holdExclusively(const fs::path& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error("no hold on " + lockFile.string());
    return fd;
}

TEST(ArchiveOpening, EveryCommandNamesTheFileToRestoreFrom)
{
    struct Case
    {
        std::vector<const char*> left;
        const char* named;
    } cases[] = {{{"zartadb2.mdb"}, "zartadb2.mdb"},
                 {{"zartadb3.mdb"}, "zartadb3.mdb"},
                 {{"zartadb2.mdb", "zartadb3.mdb"}, "zartadb2.mdb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        TempDatabase dir;
        for (const char* name : c.left)
            fs::copy_file(dir.path(), dir.directory() / name);
        fs::remove(dir.path());
        for (const auto& args : commandsOn(dir.path())) {
            SCOPED_TRACE(args[0]);
            const CliRun r = runCli(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.out, "");
            const std::string advice =
                std::string("Восстановите архив из файла ") + c.named + ", переименовав его в zartadb.mdb.\n";
            EXPECT_TRUE(r.err.size() >= advice.size() &&
                        r.err.compare(r.err.size() - advice.size(), advice.size(), advice) == 0)
                << r.err;
            EXPECT_FALSE(fs::exists(dir.path()));
        }
    }
}

TEST(ArchiveOpening, DuringACompactionEveryCommandWaitsThenSaysSo)
{
    const ShortLockWait wait("150");
    for (bool archiveThere : {true, false}) {
        SCOPED_TRACE(archiveThere ? "archive in place" : "archive under the backup's name");
        TempDatabase dir;
        if (!archiveThere)
            fs::rename(dir.path(), dir.directory() / "zartadb2.mdb");
        const int compaction = holdExclusively(talvir::storage::lockFilePath(dir.path()));
        for (const auto& args : commandsOn(dir.path())) {
            SCOPED_TRACE(args[0]);
            const CliRun r = runCli(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "Идёт сжатие базы данных; повторите позже.\n");
            EXPECT_EQ(fs::exists(dir.path()), archiveThere);
        }
        ::close(compaction);
    }
}

TEST(ArchiveOpening, ACommandGoesOnOnceTheCompactionHasEnded)
{
    const ShortLockWait wait("20000");
    TempDatabase dir;
    const int compaction = holdExclusively(talvir::storage::lockFilePath(dir.path()));
    std::thread ends([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::close(compaction);
    });
    const auto start = std::chrono::steady_clock::now();
    const CliRun r = runCli({"mark", "--db", dir.path().string(), "--uni", "3", "--list"});
    const auto took = std::chrono::steady_clock::now() - start;
    ends.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GE(took, std::chrono::milliseconds(400));
}

TEST(ArchiveOpening, WhereNoLockFileCanBeMadeCommandsWorkAndCompactionIsRefused)
{
    TempDatabase dir;
    fs::create_directory(talvir::storage::lockFilePath(dir.path())); // no open() can make the lock file
    const CliRun mark = runCli({"mark", "--db", dir.path().string(), "--uni", "3", "--list"});
    EXPECT_EQ(mark.code, 0) << mark.err;
    EXPECT_EQ(mark.err, "");
    const CliRun compact = runCli({"compact", "--db", dir.path().string()});
    EXPECT_EQ(compact.code, 1);
    EXPECT_EQ(compact.err.rfind("Не удалось сжать базу данных. Не удалось создать файл блокировки", 0), 0u)
        << compact.err;
    EXPECT_FALSE(fs::exists(dir.directory() / "zartadb2.mdb"));
}

TEST(ArchiveOpening, ImportsBesideCompactionsLoseNoReportAndNeverSeeTheArchiveMissing)
{
    // Two programs at once, round after round: each import lands in the archive that comes out of the
    // compaction, and neither finds the archive's name empty.
    TempDatabase dir;
    const std::string page = std::string(TALVIR_TEST_DATA) + "/sample-page.txt";
    constexpr int kRounds = 12;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        CliRun compact, import;
        std::thread compaction([&] { compact = runCli({"compact", "--db", dir.path().string()}); });
        std::thread intake([&] {
            import = runCli({"import", "--db", dir.path().string(), "--uni", std::to_string(round), "--now",
                             "2026-10-28 15:00:00", page});
        });
        compaction.join();
        intake.join();
        EXPECT_EQ(import.code, 0) << import.err;
        EXPECT_EQ(import.err.find("Восстановите"), std::string::npos) << import.err;
        // The compaction either ran alone or gave way to the import that held the archive.
        if (compact.code != 0) {
            EXPECT_EQ(compact.code, 1);
            EXPECT_EQ(compact.err, "Не удалось сжать базу данных. База данных занята другой программой: закройте её "
                                   "и повторите сжатие.\n");
        }
        ASSERT_TRUE(fs::is_regular_file(dir.path()));
    }
    EXPECT_EQ(talvir::test::queryCount(dir.path(), "SELECT COUNT(DISTINCT Uni) FROM planet"), kRounds);
}

} // namespace
