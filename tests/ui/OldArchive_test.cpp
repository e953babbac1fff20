// SPDX-License-Identifier: GPL-3.0-or-later
// An old archive in the Access (Jet) format met in the window: the question at start-up answered both ways,
// a conversion that fails, and "Файл" > "Перенести старый архив…". The old archives in tests/data/jet were
// made by tests/data/jet/make-fixtures.py with a Jet 4 writer (see the script's head).
#include "storage/Database.h"
#include "storage/UniverseStore.h"
#include "support/RecordDump.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/OldArchive.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakeFileChooser;
using testing::FakePrompter;
using testing::Shown;
namespace fs = std::filesystem;

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList comboItems(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

const QString kFullCounts =
    QStringLiteral("Старый архив перенесён.\nВселенных перенесено: 2\nСвоих планет перенесено: 3\n"
                   "Меток перенесено: 4\nДокладов перенесено: 5\nУже были в архиве: 1");

class OldArchiveTest : public ::testing::Test
{
  protected:
    // The old file placed where the program looks for its archive.
    void placeOld(const char* fixture)
    {
        oldBytes = talvir::test::readTestData(fixture);
        std::ofstream(dir.path(), std::ios::binary) << oldBytes;
    }
    fs::path backup() const { return dir.directory() / "zartadb.jet.mdb"; }

    talvir::test::TempDatabase dir{talvir::test::TempDatabase::Missing};
    std::string oldBytes;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    FakeFileChooser files;
};

TEST_F(OldArchiveTest, OkCarriesTheOldArchiveOverAndTheStartGoesOnWithIt)
{
    placeOld("jet/full.mdb");
    prompter.answers = {Answer::Ok};
    EXPECT_EQ(offerStartConversion(dir.path(), prompter), StartConversion::Converted);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].kind, Shown::Kind::Ask);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Найден архив старого формата (Access). Перенести его в новый "
                                                     "формат? Старый файл сохранится как zartadb.jet.mdb."));
    EXPECT_EQ(prompter.shown[1].text, kFullCounts);
    EXPECT_EQ(contentOf(backup()), oldBytes);
    EXPECT_TRUE(storage::prepareDatabase(dir.path()).ok);

    // The start goes on: the window finds the universes of the old archive.
    MainWindow window(dir.path(), Ports{prompter, clipboard, clock, &files});
    window.show();
    auto* selector = window.findChild<QComboBox*>("Combo8");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(comboItems(selector), (QStringList{"3", "7"}));
}

TEST_F(OldArchiveTest, CancelChangesNothingAndTheArchiveIsRefusedAsBefore)
{
    placeOld("jet/full.mdb");
    prompter.answers = {Answer::Cancel};
    EXPECT_EQ(offerStartConversion(dir.path(), prompter), StartConversion::Declined);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(contentOf(dir.path()), oldBytes);
    EXPECT_FALSE(fs::exists(backup()));
    const auto check = storage::prepareDatabase(dir.path());
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.message.find("архив старого формата (Access)"), std::string::npos) << check.message;
}

TEST_F(OldArchiveTest, AFailedConversionPutsTheOldFileBackAndSaysWhy)
{
    struct Case
    {
        const char* fixture;
        bool backupThere; // a file already under the backup's name
        const char* says;
    };
    for (const Case& c :
         {Case{"jet/truncated.mdb", false, "обрезан"}, Case{"jet/missing-table.mdb", false, "нет таблицы «metka»"},
          Case{"jet/full.mdb", true, "уже есть файл «zartadb.jet.mdb»"}}) {
        SCOPED_TRACE(c.fixture);
        prompter.shown.clear();
        fs::remove(backup());
        placeOld(c.fixture);
        if (c.backupThere)
            std::ofstream(backup()) << "earlier";
        prompter.answers = {Answer::Ok};
        EXPECT_EQ(offerStartConversion(dir.path(), prompter), StartConversion::Failed);
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_TRUE(prompter.shown[1].text.contains(QString::fromUtf8(c.says))) << prompter.shown[1].text.toStdString();
        EXPECT_EQ(contentOf(dir.path()), oldBytes);
        EXPECT_EQ(fs::exists(backup()), c.backupThere);
        if (c.backupThere) {
            EXPECT_EQ(contentOf(backup()), "earlier");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.directory()), fs::directory_iterator()),
                  c.backupThere ? 2 : 1);
    }
}

TEST_F(OldArchiveTest, NoQuestionWithoutAnOldArchive)
{
    // Missing, and the program's own archive.
    EXPECT_EQ(offerStartConversion(dir.path(), prompter), StartConversion::NotOld);
    ASSERT_TRUE(storage::prepareDatabase(dir.path()).ok);
    EXPECT_EQ(offerStartConversion(dir.path(), prompter), StartConversion::NotOld);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(OldArchiveTest, TheFileMenuCarriesAChosenOldArchiveIntoTheArchiveInUse)
{
    ASSERT_TRUE(storage::prepareDatabase(dir.path()).ok);
    storage::UniverseStore(dir.path()).insertUniverse({"1", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
    const fs::path old = dir.directory() / "old.mdb";
    std::ofstream(old, std::ios::binary) << talvir::test::readTestData("jet/full.mdb");
    MainWindow window(dir.path(), Ports{prompter, clipboard, clock, &files});
    window.show();
    auto* selector = window.findChild<QComboBox*>("Combo8");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(comboItems(selector), (QStringList{"1"}));

    auto* item = window.findChild<QAction*>("convertOldArchive");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Перенести старый архив…"));
    EXPECT_TRUE(window.findChild<QMenu*>("file")->actions().contains(item));

    // Cancelled in the open dialog: nothing happens.
    item->trigger();
    EXPECT_TRUE(prompter.shown.empty());
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].suggested, QString::fromStdString(dir.directory().string()));

    files.answer = QString::fromStdString(old.string());
    item->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, kFullCounts);
    EXPECT_EQ(comboItems(selector), (QStringList{"1", "3", "7"}));

    // A file that is not an old archive: the reason, and nothing changed.
    files.answer = QString::fromStdString(dir.path().string());
    item->trigger();
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_TRUE(prompter.shown[1].text.contains(QStringLiteral("не файл Access")))
        << prompter.shown[1].text.toStdString();
    EXPECT_EQ(comboItems(selector), (QStringList{"1", "3", "7"}));
}

} // namespace
} // namespace talvir::ui
