// SPDX-License-Identifier: GPL-3.0-or-later
// The targets around the own planet 3:112:8, as the user sees them in the main window: the list's distance,
// the selection "По расстоянию", the marked list, the detail tab and the calculator after the handover all
// give the game's distance for targets above and below.
#include "browse/ArchiveFixture.h"
#include "storage/UniverseStore.h"
#include "support/DistancePairs.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/pages/MarkedTableModel.h"
#include "ui/pages/ReportTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;
using M = ReportTableModel;

class DistancePairsWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "1", "0", "0", "0", "0"}, {{"3", "112", "8", "Родина"}});
        std::vector<test::StoredReport> reports;
        for (const auto& pair : test::kDistancePairs)
            reports.push_back(
                {.galaxy = pair.galaxy, .system = pair.system, .position = pair.position, .planetName = pair.name});
        test::storeReports(db.path(), reports);
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        choose("Combo3", QStringLiteral("Все"));
        choose("Combo5", QStringLiteral("По расстоянию"));
        choose("Combo6", QStringLiteral("По возрастанию"));
    }

    template <class T = QWidget> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void choose(const char* combo, const QString& item)
    {
        QComboBox* c = find<QComboBox>(combo);
        ASSERT_GE(c->findText(item), 0) << combo;
        c->setCurrentIndex(c->findText(item));
    }
    // "По расстоянию" with the amount typed into its box, then "Выполнить".
    void runWithin(const QString& amount)
    {
        choose("Combo2", QStringLiteral("По расстоянию"));
        QLineEdit* box = find<QLineEdit>("Text4");
        box->selectAll();
        QTest::keyClicks(box, amount);
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        QApplication::processEvents();
    }
    QTableView* list() { return find<QTableView>("poletablizi"); }
    QString cell(QTableView* view, int row, int column) { return view->model()->index(row, column).data().toString(); }
    void pressRowButton(QTableView* view, int row, int column, const char* name)
    {
        QWidget* bar = view->indexWidget(view->model()->index(row, column));
        ASSERT_NE(bar, nullptr);
        auto* button = bar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Planet name -> the distance its pair gives.
    static std::map<QString, QString> expected()
    {
        std::map<QString, QString> out;
        for (const auto& pair : test::kDistancePairs)
            out[QString::fromUtf8(pair.name)] = QString::number(pair.distance);
        return out;
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(DistancePairsWindowTest, ListDetailTabAndCalculatorShowOneDistance)
{
    runWithin(QStringLiteral("40001"));
    ASSERT_TRUE(prompter.shown.empty());
    const int rows = list()->model()->rowCount();
    ASSERT_EQ(rows, static_cast<int>(std::size(test::kDistancePairs)));
    const auto want = expected();
    for (int r = 0; r < rows; ++r) {
        const QString name = cell(list(), r, M::kPlanetName);
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(want.count(name), 1u);
        EXPECT_EQ(cell(list(), r, M::kDistance), want.at(name));
        if (r > 0) { // the list goes up by distance
            EXPECT_LE(cell(list(), r - 1, M::kDistance).toLongLong(), cell(list(), r, M::kDistance).toLongLong());
        }

        pressRowButton(list(), r, M::kButtons, "CmdStatistika");
        EXPECT_EQ(find<QLabel>("LabelDistance")->text(), want.at(name));
        pressRowButton(list(), r, M::kButtons, "CmdTransport");
        find<QLineEdit>("Text16_1")->setText("1");
        QTest::mouseClick(find<QPushButton>("calculateButton"), Qt::LeftButton);
        EXPECT_EQ(find<QLabel>("distanceText")->text(), want.at(name));
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DistancePairsWindowTest, ADistanceOf3000KeepsWhatIsNearAboveAndBelow)
{
    runWithin(QStringLiteral("3000"));
    ASSERT_TRUE(prompter.shown.empty());
    QStringList names, distances;
    for (int r = 0; r < list()->model()->rowCount(); ++r) {
        names << cell(list(), r, M::kPlanetName);
        distances << cell(list(), r, M::kDistance);
    }
    // Up to one system away, above and below; four and 56 systems away are left out.
    EXPECT_EQ(names, (QStringList{"the own planet", "two positions up", "two positions down", "seven positions up",
                                  "seven positions down", "one system up", "one system down"}));
    EXPECT_EQ(distances, (QStringList{"5", "1010", "1010", "1035", "1035", "2795", "2795"}));

    // The marked list shows the distance the row showed.
    pressRowButton(list(), 6, M::kButtons, "CmdDoklad");
    QTableView* marked = find<QTableView>("poletablizi2");
    ASSERT_EQ(marked->model()->rowCount(), 1);
    EXPECT_EQ(cell(marked, 0, MarkedTableModel::kDistance), "2795");
    EXPECT_EQ(cell(marked, 0, MarkedTableModel::kPlanetName), "one system down");
}

} // namespace
} // namespace talvir::ui
