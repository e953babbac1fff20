// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/ReportStore.h"
#include "storage/Transaction.h"
#include "support/TempDatabase.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace talvir::storage;
using talvir::test::queryCount;
using talvir::test::queryText;
using talvir::test::TempDatabase;

namespace {

std::string sqliteFile(const TempDatabase& dir, const std::string& sql)
{
    const auto other = dir.directory() / "other.db";
    {
        Connection db = Connection::open(other);
        db.exec(sql);
    }
    TempDatabase reader(TempDatabase::Missing);
    std::filesystem::copy_file(other, reader.path());
    return reader.readRaw();
}

// The schema of a fresh archive with one change made to it.
std::string alteredArchive(const std::string& change)
{
    TempDatabase ours;
    {
        Connection db = Connection::openExisting(ours.path());
        db.exec(change);
    }
    return ours.readRaw();
}

} // namespace

TEST(PrepareDatabase, CreatesAMissingFileWithTheTablesAndTheSettingsRow)
{
    TempDatabase db(TempDatabase::Missing);
    const auto check = prepareDatabase(db.path());
    ASSERT_TRUE(check.ok) << check.message;
    EXPECT_TRUE(check.created);

    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM pragma_table_info('planet')"), 79);
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM pragma_table_info('meplanet')"), 79);
    EXPECT_EQ(queryText(db.path(), "SELECT group_concat(name, ',') FROM pragma_table_info('uni')"),
              "ID,uni,Speed,JetDrive,ImpulseDrive,HyperspaceDrive,NewDesign");
    EXPECT_EQ(queryText(db.path(), "SELECT group_concat(name, ',') FROM pragma_table_info('metka')"),
              "Id,Metka,Nic,Uni");
    // Column positions of the report tables: field j is column j after ID.
    EXPECT_EQ(queryText(db.path(), "SELECT name || ' ' || type FROM pragma_table_info('planet') WHERE cid = 5"),
              "date TEXT");
    EXPECT_EQ(queryText(db.path(), "SELECT name || ' ' || type FROM pragma_table_info('planet') WHERE cid = 56"),
              "AssaultPower REAL");
    EXPECT_EQ(queryText(db.path(), "SELECT name FROM pragma_table_info('planet') WHERE cid = 78"), "Uni");
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM pragma_table_list WHERE strict = 1 AND name IN"
                                    " ('planet', 'uni', 'meplanet', 'metka', 'Properties')"),
              5);
    EXPECT_EQ(queryText(db.path(), "SELECT ID || ' ' || TimeUnit || ' ' || TimeAmount || ' ' || SelectionMode || ' ' ||"
                                   " SelectionValue || ' ' || SortKey || ' ' || SortDirection || ' ' || HourOffset"
                                   " FROM Properties"),
              "1 0 1 3 20001 1 1 0");
    EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM Properties"), 1);
    EXPECT_EQ(queryText(db.path(), "PRAGMA journal_mode"), "delete");
    // Column names reach the same column whatever their case.
    EXPECT_EQ(queryText(db.path(), "SELECT selectionvalue FROM PROPERTIES"), "20001");
}

TEST(PrepareDatabase, AcceptsItsOwnArchiveWithoutChangingIt)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch({talvir::test::makeReport(1, "Вася", "10.28.2026 14:03:21")});
    const std::string before = db.readRaw();
    const auto check = prepareDatabase(db.path());
    EXPECT_TRUE(check.ok) << check.message;
    EXPECT_FALSE(check.created);
    EXPECT_EQ(db.readRaw(), before);
}

TEST(PrepareDatabase, RefusesForeignFilesAndLeavesThemUnchanged)
{
    std::string jet(64, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    std::string ace(64, '\0');
    ace.replace(4, 15, "Standard ACE DB");
    TempDatabase scratchDir(TempDatabase::Missing);

    struct Case
    {
        const char* name;
        std::string content;
        std::string messagePart; // what the message must say besides the file name
    };
    const Case cases[] = {
        {"text file", "Сырьё на Колония [1:2:3]\n", "не является базой данных программы"},
        {"empty file", "", "пуст"},
        {"old Jet archive", jet, "архив старого формата"},
        {"old ACE archive", ace, "архив старого формата"},
        {"damaged SQLite header", std::string("SQLite format 3") + '\0' + std::string(200, 'x'),
         "не является базой данных программы"},
        {"another program's SQLite file", sqliteFile(scratchDir, "CREATE TABLE notes (t TEXT)"), "«planet»"},
        {"a table missing", alteredArchive("DROP TABLE metka"), "«metka»"},
        {"a column renamed", alteredArchive("ALTER TABLE planet RENAME COLUMN nic TO nick"), "«planet»"},
        {"a column added", alteredArchive("ALTER TABLE uni ADD COLUMN Extra INTEGER"), "«uni»"},
        // A trigger can swallow or alter what the program stores, so the import would report rows it never kept.
        {"a trigger that deletes new reports",
         alteredArchive(
             "CREATE TRIGGER swallow AFTER INSERT ON planet BEGIN DELETE FROM planet WHERE ID = NEW.ID; END"),
         "триггер «swallow»"},
        {"a trigger on the settings",
         alteredArchive("CREATE TRIGGER t BEFORE UPDATE ON Properties BEGIN SELECT 1; END"), "«Properties»"},
        {"a table replaced by a view",
         alteredArchive("ALTER TABLE metka RENAME TO metka_old; CREATE VIEW metka AS SELECT * FROM metka_old"),
         "«metka»"},
        {"a view over the reports", alteredArchive("CREATE VIEW recent AS SELECT * FROM planet"),
         "представление «recent»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db(TempDatabase::Missing);
        db.writeRaw(c.content);
        const auto check = prepareDatabase(db.path());
        EXPECT_FALSE(check.ok);
        EXPECT_FALSE(check.created);
        EXPECT_NE(check.message.find("«" + db.path().string() + "»"), std::string::npos) << check.message;
        EXPECT_NE(check.message.find(c.messagePart), std::string::npos) << check.message;
        EXPECT_NE(check.message.find("без изменений"), std::string::npos) << check.message;
        EXPECT_EQ(db.readRaw(), c.content);
        EXPECT_FALSE(std::filesystem::exists(db.path().string() + "-journal"));
    }
}

TEST(PrepareDatabase, ReportsWhatCannotBeCreatedOrOpened)
{
    TempDatabase dir(TempDatabase::Missing);
    const auto inMissingDir = dir.directory() / "no-such-dir" / "zartadb.mdb";
    auto check = prepareDatabase(inMissingDir);
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.message.find("Не удалось создать файл базы данных «" + inMissingDir.string() + "»"),
              std::string::npos)
        << check.message;
    EXPECT_FALSE(std::filesystem::exists(inMissingDir));

    std::filesystem::create_directory(dir.path());
    check = prepareDatabase(dir.path());
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.message.find("«" + dir.path().string() + "»"), std::string::npos) << check.message;
}

TEST(PrepareDatabase, RecoversTheArchiveAfterACrashMidWrite)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch({talvir::test::makeReport(1, "Вася", "10.28.2026 14:03:21"),
                                      talvir::test::makeReport(1, "Петя", "10.28.2026 14:03:22")});
    TempDatabase crashed(TempDatabase::Missing);
    {
        // A write that has reached the file but not its commit: copying the file with its journal now is
        // what a power cut leaves behind.
        Connection writer = Connection::openExisting(db.path());
        writer.exec("PRAGMA cache_size = 1");
        Transaction tx(writer);
        writer.exec("UPDATE planet SET nic = 'X', PlanetName = printf('%.5000c', 'z')");
        writer.exec("DELETE FROM uni");
        ASSERT_TRUE(std::filesystem::exists(db.path().string() + "-journal"));
        std::filesystem::copy_file(db.path(), crashed.path());
        std::filesystem::copy_file(db.path().string() + "-journal", crashed.path().string() + "-journal");
    }
    const auto check = prepareDatabase(crashed.path());
    ASSERT_TRUE(check.ok) << check.message;
    EXPECT_EQ(queryText(crashed.path(), "SELECT group_concat(nic, ',') FROM planet"), "Вася,Петя");
    EXPECT_FALSE(std::filesystem::exists(crashed.path().string() + "-journal"));
}

TEST(PrepareDatabase, AMissingArchiveBesideACompactionFileIsNotAFirstStart)
{
    struct Case
    {
        const char* name;
        const char* archive;
        std::vector<const char*> siblings;
        const char* lies; // the words naming what was found
        const char* backup;
    } cases[] = {
        {"backup", "zartadb.mdb", {"zartadb2.mdb"}, "лежит «zartadb2.mdb»", "zartadb2.mdb"},
        {"output only: the file that is there",
         "zartadb.mdb",
         {"zartadb3.mdb"},
         "лежит «zartadb3.mdb»",
         "zartadb3.mdb"},
        {"both",
         "zartadb.mdb",
         {"zartadb2.mdb", "zartadb3.mdb"},
         "лежат «zartadb2.mdb» и «zartadb3.mdb»",
         "zartadb2.mdb"},
        {"another name", "my.db", {"my2.db"}, "лежит «my2.db»", "my2.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase dir(TempDatabase::Missing);
        const auto archive = dir.directory() / c.archive;
        for (const char* sibling : c.siblings)
            std::filesystem::copy_file(TempDatabase().path(), dir.directory() / sibling);
        const DatabaseCheck check = prepareDatabase(archive);
        EXPECT_FALSE(check.ok);
        EXPECT_FALSE(std::filesystem::exists(archive));
        EXPECT_EQ(check.message, "Файл базы данных «" + archive.string() + "» не найден, но рядом с ним " + c.lies +
                                     ": похоже, сжатие базы данных не завершилось. Новая база данных не создана. "
                                     "Восстановите архив из файла " +
                                     c.backup + ", переименовав его в " + c.archive + ".");
    }
}

TEST(PrepareDatabase, ALinkToAMissingFileIsAMissingArchiveAndNothingIsCreatedThroughIt)
{
    TempDatabase dir(TempDatabase::Missing);
    const auto data = dir.directory() / "data";
    std::filesystem::create_directory(data);
    const auto target = data / "alliance.db";
    std::filesystem::create_symlink(target, dir.path());

    const DatabaseCheck created = prepareDatabase(dir.path());
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.message, "Файл базы данных «" + dir.path().string() + "» — символическая ссылка на файл «" +
                                   target.string() +
                                   "», которого нет. Новая база данных не создана; восстановите этот файл или "
                                   "укажите другой файл базы данных.");
    const DatabaseCheck existing = prepareExistingDatabase(dir.path());
    EXPECT_FALSE(existing.ok);
    EXPECT_EQ(existing.message, created.message);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir.path())));
    EXPECT_EQ(std::filesystem::read_symlink(dir.path()), target);

    // The restore rule looks beside the target and names the target.
    std::filesystem::copy_file(TempDatabase().path(), data / "alliance2.db");
    for (const DatabaseCheck& check : {prepareDatabase(dir.path()), prepareExistingDatabase(dir.path())}) {
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.message, "Файл базы данных «" + target.string() +
                                     "» не найден, но рядом с ним лежит «alliance2.db»: похоже, сжатие базы данных не "
                                     "завершилось. Новая база данных не создана. Восстановите архив из файла "
                                     "alliance2.db, переименовав его в alliance.db.");
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    // Restored, the archive opens through the link.
    std::filesystem::rename(data / "alliance2.db", target);
    EXPECT_TRUE(prepareDatabase(dir.path()).ok);
}

TEST(PrepareDatabase, ScratchFilesOfAKilledCreationGoAtTheNextStartAndLiveOnesStay)
{
    TempDatabase db(TempDatabase::Missing);
    const auto scratch = [&](const std::string& tail) { return db.directory() / ("zartadb.mdb.new-" + tail); };
    // Left by a creation that was killed: nobody holds them.
    std::ofstream(scratch("999999999-1"), std::ios::binary) << "SQLite format 3";
    std::ofstream(scratch("999999999-1-journal"), std::ios::binary) << "journal";
    std::ofstream(scratch("999999998-4"), std::ios::binary);
    // One another program is filling right now: it holds its lock.
    std::ofstream(scratch("999999997-2"), std::ios::binary) << "SQLite format 3";
    const int held = ::open(scratch("999999997-2").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Not ours: another name's scratch file and a file that only looks alike.
    std::ofstream(db.directory() / "other.mdb.new-999999999-1", std::ios::binary);
    std::ofstream(scratch("notes.txt"), std::ios::binary);

    const DatabaseCheck check = prepareDatabase(db.path());
    ASSERT_TRUE(check.ok) << check.message;
    EXPECT_FALSE(std::filesystem::exists(scratch("999999999-1")));
    EXPECT_FALSE(std::filesystem::exists(scratch("999999999-1-journal")));
    EXPECT_FALSE(std::filesystem::exists(scratch("999999998-4")));
    EXPECT_TRUE(std::filesystem::exists(scratch("999999997-2")));
    EXPECT_TRUE(std::filesystem::exists(db.directory() / "other.mdb.new-999999999-1"));
    EXPECT_TRUE(std::filesystem::exists(scratch("notes.txt")));
    ::close(held);
    // Once its holder has gone, the next start takes it away too; an archive that is there changes nothing.
    const std::string archive = db.readRaw();
    EXPECT_TRUE(prepareDatabase(db.path()).ok);
    EXPECT_FALSE(std::filesystem::exists(scratch("999999997-2")));
    EXPECT_EQ(db.readRaw(), archive);
}

TEST(PrepareDatabase, TwoStartsCreatingTheSameArchiveBothOpenIt)
{
    // Two programs started at once on a missing archive: one creates it, the other waits for it and opens the
    // finished file instead of calling it empty or foreign.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TempDatabase db(TempDatabase::Missing);
        DatabaseCheck checks[2];
        std::atomic<int> ready{0};
        auto start = [&](int k) {
            ++ready;
            while (ready.load() < 2) {
            }
            checks[k] = prepareDatabase(db.path());
        };
        std::thread first(start, 0);
        std::thread second(start, 1);
        first.join();
        second.join();
        for (const auto& check : checks)
            EXPECT_TRUE(check.ok) << check.message;
        EXPECT_NE(checks[0].created, checks[1].created);
        EXPECT_EQ(queryCount(db.path(), "SELECT COUNT(*) FROM Properties"), 1);
        EXPECT_TRUE(prepareDatabase(db.path()).ok);
    }
}
