// SPDX-License-Identifier: GPL-3.0-or-later
// Where the archive is kept: beside the program when one is there (also a portable archive whose compaction
// did not end), otherwise the user's data folder; and the first start in the data folder.
#include "ReportFixture.h"
#include "storage/ArchiveLocation.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

using namespace talvir::storage;
using talvir::test::queryCount;
using talvir::test::TempDatabase;
namespace fs = std::filesystem;

TEST(ChooseArchivePath, FollowsTheFilesBesideTheProgramThenTheDataFolder)
{
    struct Case
    {
        const char* name;
        const char* executableDir;
        std::set<std::string> files; // what lies on the disk
        ArchiveEnvironment env;
        ArchivePlace place;
        const char* file;
    };
    const std::string xdg = "/data", home = "/home/u";
    // clang-format off
    const Case cases[] = {
        {"nothing beside: the data folder", "/opt/t", {}, {xdg, home},
         ArchivePlace::DataFolder, "/data/talvir/zartadb.mdb"},
        {"XDG_DATA_HOME unset: ~/.local/share", "/opt/t", {}, {"", home},
         ArchivePlace::DataFolder, "/home/u/.local/share/talvir/zartadb.mdb"},
        {"a relative XDG_DATA_HOME counts as unset", "/opt/t", {}, {"data", home},
         ArchivePlace::DataFolder, "/home/u/.local/share/talvir/zartadb.mdb"},
        {"trailing slashes and dots are tidied", "/opt/t", {}, {"/data/./", home},
         ArchivePlace::DataFolder, "/data/talvir/zartadb.mdb"},
        {"an archive beside the program wins", "/opt/t", {"/opt/t/zartadb.mdb", "/data/talvir/zartadb.mdb"}, {xdg, home},
         ArchivePlace::BesideProgram, "/opt/t/zartadb.mdb"},
        {"an unfinished compaction beside the program stays there", "/opt/t", {"/opt/t/zartadb2.mdb"}, {xdg, home},
         ArchivePlace::BesideProgram, "/opt/t/zartadb.mdb"},
        {"so does a left compaction output", "/opt/t", {"/opt/t/zartadb3.mdb", "/data/talvir/zartadb.mdb"}, {xdg, home},
         ArchivePlace::BesideProgram, "/opt/t/zartadb.mdb"},
        {"other files beside the program do not count", "/opt/t", {"/opt/t/zartadb.mdb-journal", "/opt/t/a.mdb"}, {xdg, home},
         ArchivePlace::DataFolder, "/data/talvir/zartadb.mdb"},
        {"the data folder's compaction files stay its own", "/opt/t", {"/data/talvir/zartadb2.mdb"}, {xdg, home},
         ArchivePlace::DataFolder, "/data/talvir/zartadb.mdb"},
        {"an unknown program folder: the data folder", "", {"/zartadb.mdb", "zartadb.mdb"}, {xdg, home},
         ArchivePlace::DataFolder, "/data/talvir/zartadb.mdb"},
        {"no usable folder at all", "/opt/t", {}, {"", "relative"},
         ArchivePlace::Nowhere, ""},
        {"nothing known", "/opt/t", {}, {"", ""},
         ArchivePlace::Nowhere, ""},
        {"an archive beside the program needs no home", "/opt/t", {"/opt/t/zartadb.mdb"}, {"", ""},
         ArchivePlace::BesideProgram, "/opt/t/zartadb.mdb"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArchiveChoice choice = chooseArchivePath(
            c.executableDir, c.env, [&](const fs::path& file) { return c.files.count(file.string()) > 0; });
        EXPECT_EQ(choice.place, c.place);
        EXPECT_EQ(choice.file.string(), c.file);
        if (c.place == ArchivePlace::Nowhere)
            EXPECT_EQ(choice.message,
                      "Не удалось определить папку данных пользователя: переменные XDG_DATA_HOME и "
                      "HOME не заданы или не содержат полный путь. Укажите файл базы данных параметром --db.");
        else
            EXPECT_EQ(choice.message, "");
    }
}

TEST(DescribeArchive, NamesTheFileAndWhereItLies)
{
    EXPECT_EQ(describeArchive({ArchivePlace::BesideProgram, "/opt/t/zartadb.mdb", ""}),
              "Архив: /opt/t/zartadb.mdb (рядом с программой)");
    EXPECT_EQ(describeArchive({ArchivePlace::DataFolder, "/d/talvir/zartadb.mdb", ""}),
              "Архив: /d/talvir/zartadb.mdb (папка данных пользователя)");
    EXPECT_EQ(describeArchive({ArchivePlace::Nowhere, "", "Нет папки."}), "Нет папки.");
}

TEST(PrepareChosenArchive, FirstStartCreatesTheDataFolderAndTheArchive)
{
    TempDatabase scratch(TempDatabase::Missing);
    const fs::path data = scratch.directory() / "new" / "share";
    const ArchiveChoice choice = chooseArchivePath(scratch.directory() / "bin", {data.string(), "/nonexistent"},
                                                   [](const fs::path& file) { return fs::exists(file); });
    ASSERT_EQ(choice.place, ArchivePlace::DataFolder);
    ASSERT_EQ(choice.file, data / "talvir" / "zartadb.mdb");

    const DatabaseCheck check = prepareChosenArchive(choice);
    ASSERT_TRUE(check.ok) << check.message;
    EXPECT_TRUE(check.created);
    EXPECT_EQ(queryCount(choice.file, "SELECT COUNT(*) FROM Properties WHERE ID = 1 AND SelectionValue = 20001"), 1);
    struct stat info
    {
    };
    ASSERT_EQ(::stat((data / "talvir").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The next start finds it and keeps what it holds.
    UniverseStore(choice.file).insertUniverse({"5", "1", "0", "0", "0", "0"}, {});
    const DatabaseCheck again = prepareChosenArchive(choice);
    EXPECT_TRUE(again.ok) << again.message;
    EXPECT_FALSE(again.created);
    EXPECT_EQ(queryCount(choice.file, "SELECT COUNT(*) FROM uni"), 1);
}

TEST(PrepareChosenArchive, AnUnfinishedCompactionInTheDataFolderIsNoFirstStart)
{
    TempDatabase scratch(TempDatabase::Missing);
    const fs::path folder = scratch.directory() / "talvir";
    fs::create_directory(folder);
    std::ofstream(folder / "zartadb2.mdb") << "backup";

    const DatabaseCheck check = prepareChosenArchive({ArchivePlace::DataFolder, folder / "zartadb.mdb", ""});
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message, "Файл базы данных «" + (folder / "zartadb.mdb").string() +
                                 "» не найден, но рядом с ним лежит «zartadb2.mdb»: похоже, сжатие базы данных не "
                                 "завершилось. Новая база данных не создана. Восстановите архив из файла "
                                 "zartadb2.mdb, переименовав его в zartadb.mdb.");
    EXPECT_FALSE(fs::exists(folder / "zartadb.mdb"));
}

TEST(PrepareChosenArchive, BesideTheProgramTheRestoreMessageNamesThatFolder)
{
    // A portable archive caught mid-compaction is refused where it lies: no new archive anywhere.
    TempDatabase scratch(TempDatabase::Missing);
    const fs::path program = scratch.directory() / "portable";
    const fs::path data = scratch.directory() / "data";
    fs::create_directory(program);
    std::ofstream(program / "zartadb3.mdb") << "half";
    const ArchiveChoice choice =
        chooseArchivePath(program, {data.string(), ""}, [](const fs::path& file) { return fs::exists(file); });
    ASSERT_EQ(choice.place, ArchivePlace::BesideProgram);

    const DatabaseCheck check = prepareChosenArchive(choice);
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.message.find("«" + (program / "zartadb.mdb").string() + "» не найден"), std::string::npos)
        << check.message;
    EXPECT_FALSE(fs::exists(program / "zartadb.mdb"));
    EXPECT_FALSE(fs::exists(data));
}

TEST(PrepareChosenArchive, AFolderThatCannotBeMadeIsReported)
{
    TempDatabase scratch(TempDatabase::Missing);
    std::ofstream(scratch.directory() / "plain") << "a file, not a folder";
    const fs::path file = scratch.directory() / "plain" / "talvir" / "zartadb.mdb";
    const DatabaseCheck check = prepareChosenArchive({ArchivePlace::DataFolder, file, ""});
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message.rfind("Не удалось создать папку базы данных «" + file.parent_path().string() + "»: ", 0),
              0u)
        << check.message;
}

TEST(PrepareChosenArchive, NowhereGivesItsReason)
{
    const DatabaseCheck check = prepareChosenArchive({ArchivePlace::Nowhere, "", "Нет папки."});
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message, "Нет папки.");
}
