// SPDX-License-Identifier: GPL-3.0-or-later
// The marked list across a restart, as a user meets it: entries marked from two own planets come back in
// the next window on the same archive with their cells, origins, numbers and order; a delete and a take-back
// are kept too; a change that cannot be stored stays in the window and is told; an archive that is only
// browsed gets no table.
#include "browse/ArchiveFixture.h"
#include "storage/Connection.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/pages/MarkedTableModel.h"
#include "ui/pages/ReportTableModel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;
using L = ReportTableModel;
using K = MarkedTableModel;

class MarkedStoredTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "1", "6", "4", "2", "0"},
                                                         {{"1", "100", "5", "Родина"}, {"2", "50", "7", "Колония"}});
        std::vector<test::StoredReport> stored;
        for (int i = 0; i < 4; ++i)
            stored.push_back({.galaxy = 1,
                              .system = 90 + i,
                              .position = 5,
                              .date = "2026-06-15 1" + std::to_string(5 - i) + ":00:00",
                              .nic = "Игрок" + std::to_string(i + 1),
                              .metka = i == 0 ? "Враг" : "--",
                              .planetName = "П" + std::to_string(i + 1),
                              .metal = 368769779,
                              .moon = i == 1});
        test::storeReports(db.path(), stored);
    }

    // A new main window on the archive, as a new start of the program.
    void open()
    {
        window.reset();
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
    }
    // The universe selected and "Все" run from the own planet `planet`.
    void runFrom(const QString& planet)
    {
        if (!find<QWidget>("ReportsPage")->isEnabled() || !tabs()->isTabEnabled(0))
            QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        choose("Combo7", planet);
        choose("Combo2", QStringLiteral("Все"));
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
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
        ASSERT_GE(c->findText(item), 0) << item.toStdString();
        c->setCurrentIndex(c->findText(item));
    }
    QTabWidget* tabs() { return find<QTabWidget>("SSTab1"); }
    void press(QTableView* view, int row, int column, const char* name)
    {
        QWidget* bar = view->indexWidget(view->model()->index(row, column));
        ASSERT_NE(bar, nullptr) << name;
        QToolButton* b = bar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void markRow(int slot)
    {
        tabs()->setCurrentIndex(0);
        press(find<QTableView>("poletablizi"), slot, L::kButtons, "CmdDoklad");
    }
    void deleteMarked(int row)
    {
        tabs()->setCurrentIndex(1);
        press(find<QTableView>("poletablizi2"), row, K::kButtons, "CmdDelete2");
    }
    // Every shown cell of the marked list, row by row.
    std::vector<QStringList> markedCells()
    {
        QAbstractItemModel* m = find<QTableView>("poletablizi2")->model();
        std::vector<QStringList> rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < K::kColumnCount; ++c)
                cells << m->index(r, c).data().toString();
            rows.push_back(cells);
        }
        return rows;
    }
    QString count() { return find<QLabel>("markedCount")->text(); }
    bool tableExists()
    {
        storage::Connection c = storage::Connection::openExisting(db.path(), true);
        storage::Statement st = c.prepare("SELECT count(*) FROM sqlite_schema WHERE name = 'marked'");
        st.step();
        return st.integer(0) == 1;
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MarkedStoredTest, TheListComesBackAfterARestart)
{
    open();
    runFrom(QStringLiteral("[1:100:5] Родина"));
    markRow(1);
    markRow(0);
    runFrom(QStringLiteral("[2:50:7] Колония"));
    markRow(3);
    const std::vector<QStringList> before = markedCells();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[2][K::kOrigin], "От [2:50:7] Колония");
    EXPECT_EQ(before[0][K::kMoon], "Луна");

    open();
    // At start, before any universe is chosen: the same rows in the same order with the same cells.
    EXPECT_EQ(count(), "3");
    EXPECT_TRUE(find("Frame4")->isVisibleTo(find("MarkedPage")));
    EXPECT_EQ(markedCells(), before);
    EXPECT_TRUE(prompter.shown.empty());

    // The restored entries are full copies: the detail view of one shows its report.
    tabs()->setCurrentIndex(1);
    runFrom(QStringLiteral("[1:100:5] Родина"));
    press(find<QTableView>("poletablizi2"), 1, K::kButtons, "CmdStatistika2");
    EXPECT_EQ(tabs()->currentIndex(), 3);
    // A new mark is numbered after them.
    markRow(2);
    EXPECT_EQ(markedCells().back()[K::kNumber], "4");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkedStoredTest, DeletingAndTakingBackAreKept)
{
    open();
    runFrom(QStringLiteral("[1:100:5] Родина"));
    markRow(0);
    markRow(1);
    markRow(2);
    markRow(2); // the lit row again: taken back
    deleteMarked(0);
    const std::vector<QStringList> left = markedCells();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][K::kNumber], "2");
    EXPECT_EQ(left[0][K::kPlanetName], "П2");

    open();
    EXPECT_EQ(markedCells(), left);
    runFrom(QStringLiteral("[1:100:5] Родина")); // the tabs open with a universe
    deleteMarked(0);
    EXPECT_EQ(count(), "0");
    open();
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(find("Frame4")->isVisibleTo(find("MarkedPage")));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkedStoredTest, AChangeThatCannotBeStoredStaysInTheWindow)
{
    open();
    runFrom(QStringLiteral("[1:100:5] Родина"));
    markRow(0);
    // From now on the archive refuses every new marked row.
    storage::Connection::openExisting(db.path()).exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON marked BEGIN SELECT RAISE(ABORT, 'занято'); END");
    markRow(1);
    EXPECT_EQ(count(), "2");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Предупреждение");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Не удалось сохранить отмеченные доклады в базе данных: "))
        << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(prompter.shown[0].text.contains("занято"));
    EXPECT_EQ(markedCells().back()[K::kPlanetName], "П2");

    storage::Connection::openExisting(db.path()).exec("DROP TRIGGER refuse");
    prompter.shown.clear();
    open();
    ASSERT_EQ(markedCells().size(), 1u); // what was stored before the failure
    EXPECT_EQ(markedCells()[0][K::kPlanetName], "П1");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MarkedStoredTest, AListThatCannotBeReadIsNotWrittenOver)
{
    // Another tool has left a table of that name the program cannot read.
    storage::Connection::openExisting(db.path()).exec(
        "CREATE TABLE marked (Note TEXT); INSERT INTO marked VALUES ('x')");
    open();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("Не удалось прочитать отмеченные доклады из базы данных: "))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(count(), "0");
    runFrom(QStringLiteral("[1:100:5] Родина"));
    markRow(0);
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(prompter.shown.size(), 1u); // said once, at start
    storage::Connection c = storage::Connection::openExisting(db.path(), true);
    storage::Statement st = c.prepare("SELECT Note FROM marked");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "x");
    EXPECT_FALSE(st.step());
}

TEST_F(MarkedStoredTest, BrowsingAloneLeavesTheArchiveWithoutTheTable)
{
    open();
    runFrom(QStringLiteral("[1:100:5] Родина"));
    runFrom(QStringLiteral("[2:50:7] Колония"));
    window.reset();
    open();
    EXPECT_EQ(count(), "0");
    window.reset();
    EXPECT_FALSE(tableExists());
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace talvir::ui
