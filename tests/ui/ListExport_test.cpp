// SPDX-License-Identifier: GPL-3.0-or-later
// Taking the list away, as a user does it: "Файл" > "Экспорт списка…" through the save dialog (the file read
// back by Python's csv module), its progress dialog and "Отмена", the failures, and Ctrl+C on selected rows
// of the report list and of the marked list, with the yellow row still yellow under the selection.
#include "browse/ArchiveFixture.h"
#include "storage/UniverseStore.h"
#include "support/PythonCsv.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/pages/MarkedTableModel.h"
#include "ui/pages/ReportTableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakeFileChooser;
using testing::FakePrompter;
using L = ReportTableModel;
using K = MarkedTableModel;
namespace fs = std::filesystem;

// Report i: planet "П<i+1>", player "Игрок<i+1>", one minute older than report i - 1 (newest first, so the
// list shows report i in row i), metal 368769779 + i.
std::vector<test::StoredReport> reports(int count)
{
    std::vector<test::StoredReport> out;
    for (int i = 0; i < count; ++i) {
        test::StoredReport r;
        r.galaxy = 1;
        r.system = 100;
        r.position = 1 + i % 15;
        r.planetName = "П" + std::to_string(i + 1);
        r.nic = "Игрок" + std::to_string(i + 1);
        r.metal = 368769779 + i;
        const int minutes = 23 * 60 - i;
        char date[40];
        std::snprintf(date, sizeof date, "2026-06-%02d %02d:%02d:00", 15 - (minutes < 0 ? 1 : 0),
                      (minutes + 1440) % 1440 / 60, (minutes + 1440) % 60);
        r.date = date;
        out.push_back(r);
    }
    return out;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ListExportTest : public ::testing::Test
{
  protected:
    void start(const std::vector<test::StoredReport>& stored, bool run = true)
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "1", "6", "4", "2", "0"},
                                                         {{"1", "100", "5", "Родина"}, {"2", "50", "7", "Колония"}});
        test::storeReports(db.path(), stored);
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock, &files});
        window->show();
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        choose("Combo2", QStringLiteral("Все"));
        if (run)
            QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        ASSERT_TRUE(prompter.shown.empty());
    }
    template <class W = QWidget> W* find(const char* name)
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void choose(const char* combo, const QString& item)
    {
        QComboBox* c = find<QComboBox>(combo);
        c->setCurrentIndex(c->findText(item));
    }
    void exportList()
    {
        QAction* action = find<QAction>("exportList");
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), "Экспорт списка…");
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    void showTab(int index) { find<QTabWidget>("SSTab1")->setCurrentIndex(index); }
    QTableView* list() { return find<QTableView>("poletablizi"); }
    QTableView* marked() { return find<QTableView>("poletablizi2"); }
    void markRow(int slot)
    {
        showTab(0);
        QWidget* bar = list()->indexWidget(list()->model()->index(slot, L::kButtons));
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("CmdDoklad")), Qt::LeftButton);
    }
    // A click on the cell (row, column) of a view, with the keys held.
    void clickCell(QTableView* view, int row, int column, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, cell.center());
    }
    void copyKey(QTableView* view) { QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier); }
    QColor pixelOf(QTableView* view, int row, int column)
    {
        const QImage image = view->viewport()->grab().toImage();
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return image.pixelColor(cell.center().x(), cell.top() + cell.height() / 2);
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    FakeFileChooser files;
    std::unique_ptr<MainWindow> window;
};

const std::string kHeader = "ID,Расстояние,Галактика,Система,Позиция,Планета,Ник,Метка,Металл,Кристалл,Дейтерий,"
                            "Энергия,Флот,Оборона,Дата,Добыча,Б. тр.,Добыча/ч,Разделы,Добавил,Флот (учтённый),"
                            "Флот: доклад,Оборона (учтённая),Оборона: доклад";

TEST_F(ListExportTest, WritesEveryRowOfTheRunNotOnlyThePage)
{
    start(reports(60));
    const QString lastShown = find<QLabel>("LabeKonez")->text();
    ASSERT_LT(lastShown.toInt(), 60); // the list shows a part of the run
    const fs::path file = db.directory() / "список.csv";
    files.answer = QString::fromStdString(file.string());
    exportList();

    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, "Экспорт списка");
    EXPECT_TRUE(files.asked[0].suggested.endsWith(".csv"));
    EXPECT_TRUE(files.asked[0].filter.contains("*.csv"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Сообщение");
    EXPECT_EQ(prompter.shown[0].text,
              QString::fromStdString("Список сохранён в файл «" + file.string() + "». Докладов в нём: 60."));
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr); // a short list needs no progress dialog

    const std::string bytes = readFile(file);
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF" + kHeader + "\r\n", 0), 0u);
    const auto rows = test::readCsvWithPython(file);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 61u);
    // Row 60 is on a later page; full values, not the list's "3 + [8]".
    EXPECT_EQ((*rows)[60][5], "П60");
    EXPECT_EQ((*rows)[60][8], "368769838");
    EXPECT_EQ((*rows)[1][8], "368769779");
    EXPECT_EQ((*rows)[1][15], "184384890");                  // the loot as a full number too, not "1 + [8]"
    EXPECT_EQ(find<QLabel>("LabeKonez")->text(), lastShown); // the list itself stays on its page
}

TEST_F(ListExportTest, NothingToExportAndTheDialogCancelled)
{
    start(reports(3), false);
    exportList();
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              "Список докладов пуст: сначала выберите доклады кнопкой «Выполнить» на вкладке «Доклады».");
    EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
    EXPECT_TRUE(files.asked.empty());

    prompter.shown.clear();
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    files.answer.clear(); // the user closes the save dialog
    exportList();
    EXPECT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(db.directory()), fs::directory_iterator{}), 1); // the archive
}

TEST_F(ListExportTest, AFileThatCannotBeWrittenIsSaid)
{
    start(reports(3));
    for (const fs::path& target : {db.directory() / "нет такой папки" / "список.csv", db.directory()}) {
        SCOPED_TRACE(target.string());
        prompter.shown.clear();
        files.answer = QString::fromStdString(target.string());
        exportList();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
        EXPECT_TRUE(prompter.shown[0].text.startsWith(
            QString::fromStdString("Не удалось записать файл «" + target.string() + "»: ")))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.endsWith("Список не сохранён."));
    }
    EXPECT_FALSE(fs::exists(db.directory() / "нет такой папки"));
}

TEST_F(ListExportTest, ALongListShowsProgressAndCancelLeavesNoFile)
{
    start(reports(1100));
    const fs::path file = db.directory() / "список.csv";
    std::ofstream(file) << "старый список";
    files.answer = QString::fromStdString(file.string());

    // The user presses "Отмена" as soon as the progress dialog is up.
    bool seen = false;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("exportProgress"));
        if (!dialog || !dialog->isVisible())
            return;
        seen = true;
        EXPECT_EQ(dialog->labelText(), "Экспорт списка докладов…");
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Отмена");
        QTest::mouseClick(cancel, Qt::LeftButton);
        canceller.stop();
    });
    canceller.start(0);
    exportList();
    canceller.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(prompter.texts(), std::vector<QString>{"Экспорт списка отменён, файл не записан."});
    // The file of that name is as it was, and no piece of the new one is left beside it.
    EXPECT_EQ(readFile(file), "старый список");
    EXPECT_EQ(std::distance(fs::directory_iterator(db.directory()), fs::directory_iterator{}), 2);
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);

    // Without a cancel the whole list replaces the old file.
    prompter.shown.clear();
    exportList();
    EXPECT_EQ(prompter.texts().size(), 1u);
    EXPECT_TRUE(prompter.texts()[0].endsWith("Докладов в нём: 1100."));
    const auto rows = test::readCsvWithPython(file);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1101u);
}

TEST_F(ListExportTest, CtrlCCopiesTheSelectedReportRowsInFull)
{
    std::vector<test::StoredReport> stored = reports(5);
    stored[2].sections = "b"; // the fleet and defence are unknown: the stored 0 is copied, the letters say why
    start(stored);
    clickCell(list(), 0, L::kPlanetName);
    clickCell(list(), 2, L::kNickname, Qt::ControlModifier);
    copyKey(list());
    const std::string header = "ID\tРасстояние\tГалактика\tСистема\tПозиция\tПланета\tНик\tМетка\tМеталл\tКристалл\t"
                               "Дейтерий\tЭнергия\tФлот\tОборона\tДата\tДобыча\tБ. тр.\tДобыча/ч\tРазделы\tДобавил\t"
                               "Флот (учтённый)\tФлот: доклад\tОборона (учтённая)\tОборона: доклад\n";
    EXPECT_EQ(clipboard.content.toStdString(), header +
                                                   "1\t1020\t1\t100\t1\tП1\tИгрок1\t--\t368769779\t0\t0\t0\t0\t0\t"
                                                   "15.06.2026 23:00:00\t184384890\t7376\t102530986\tfd\t\t0\t\t0\t\n"
                                                   "3\t1010\t1\t100\t3\tП3\tИгрок3\t--\t368769781\t0\t0\t0\t0\t0\t"
                                                   "15.06.2026 22:58:00\t184384890\t7376\t103040299\tb\t\t?\t\t?\t\n");
    // Nothing selected: the clipboard keeps what it had.
    clipboard.content = "прежнее";
    list()->clearSelection();
    copyKey(list());
    EXPECT_EQ(clipboard.content, "прежнее");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ListExportTest, CtrlCOnTheMarkedListCarriesNumberAndOrigin)
{
    std::vector<test::StoredReport> stored = reports(3);
    stored[2].sections = ""; // "-", without the apostrophe a formula-looking cell gets
    start(stored);
    markRow(1);
    markRow(2);
    showTab(1);
    clickCell(marked(), 0, K::kPlanetName);
    clickCell(marked(), 1, K::kPlanetName, Qt::ShiftModifier);
    copyKey(marked());
    EXPECT_EQ(
        clipboard.content.toStdString(),
        "Номер\tОткуда\tID\tРасстояние\tГалактика\tСистема\tПозиция\tПланета\tНик\tМетка\tМеталл\tКристалл\t"
        "Дейтерий\tЭнергия\tФлот\tОборона\tДата\tДобыча\tБ. тр.\tДобыча/ч\tРазделы\tДобавил\tФлот (учтённый)\t"
        "Флот: доклад\tОборона (учтённая)\tОборона: доклад\n"
        "1\tОт [1:100:5] Родина\t2\t1015\t1\t100\t2\tП2\tИгрок2\t--\t368769780\t0\t0\t0\t0\t0\t15.06.2026 22:59:00"
        "\t184384890\t7376\t102785011\tfd\t\t0\t\t0\t\n"
        "2\tОт [1:100:5] Родина\t3\t1010\t1\t100\t3\tП3\tИгрок3\t--\t368769781\t0\t0\t0\t0\t0\t15.06.2026 22:58:00"
        "\t184384890\t7376\t103040299\t-\t\t?\t\t?\t\n");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ListExportTest, TheYellowRowStaysYellowWhenSelectedAndItsButtonsStillWork)
{
    start(reports(3));
    markRow(1);
    showTab(0);
    clickCell(list(), 1, L::kPlanetName);
    clickCell(list(), 2, L::kPlanetName, Qt::ControlModifier);
    ASSERT_EQ(list()->selectionModel()->selectedIndexes().isEmpty(), false);
    QApplication::processEvents();
    EXPECT_EQ(pixelOf(list(), 1, L::kDistance), QColor(255, 255, 0));
    // A selected plain row is drawn as selected, an unselected one as plain.
    EXPECT_EQ(pixelOf(list(), 2, L::kDistance), list()->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_NE(pixelOf(list(), 0, L::kDistance), QColor(255, 255, 0));

    // The mark button of the lit row takes its entry back, selection or not.
    markRow(1);
    EXPECT_EQ(find<QLabel>("markedCount")->text(), "0");
    EXPECT_FALSE(list()->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
}

} // namespace
} // namespace talvir::ui
