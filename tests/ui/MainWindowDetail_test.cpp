// SPDX-License-Identifier: GPL-3.0-or-later
// A report list row's transport and statistics buttons, pressed as the user presses them in the main window:
// the detail tab shows that row's report, the own planet of the reports tab and the universe's speed.
#include "intake/ReportRecord.h"
#include "storage/ReportStore.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/pages/ClipTextBox.h"
#include "ui/pages/ReportTableModel.h"
#include "ui/pages/ReportsPage.h"
#include "ui/pages/StatisticsPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;

intake::ReportRecord report(const std::string& name, const std::string& position, const std::string& metalMine,
                            const std::string& date)
{
    intake::ReportRecord rec;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        rec.at(j) = "0";
    using F = intake::Field;
    rec[F::GalaxyID] = "1";
    rec[F::SolarsystemID] = "150";
    rec[F::PlanetID] = position;
    rec[F::date] = date; // month first, as the parser composes it
    rec[F::nic] = "O'Neil";
    rec[F::aliance] = "--";
    rec[F::metka] = "--";
    rec[F::PlanetName] = name;
    rec[F::Metal] = "1250";
    rec[F::MetalMine] = metalMine;
    rec[F::SmallTransport] = "10";
    rec[F::AssaultPower] = "40000"; // 10 × 4000, as the parser computes it
    rec[F::HasFleet] = "1";
    rec[F::HasBuildings] = "1";
    rec[F::Uni] = "3";
    return rec;
}

class MainWindowDetailTest : public ::testing::Test
{
  protected:
    // Universe 3 at speed 2, one own planet [1:150:7]; two reports, the list sorted by time, newest first.
    void SetUp() override
    {
        storage::UniverseStore(db.path()).insertUniverse({"3", "2", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
        storage::ReportStore(db.path()).saveBatch(
            {report("Колония", "5", "10", "08.10.2026 11:00:00"), report("Дача", "9", "0", "08.10.2026 09:30:00")});
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        choose("Combo2", QStringLiteral("Все"));
        choose("Combo3", QStringLiteral("Все"));
        choose("Combo5", QStringLiteral("По времени"));
        choose("Combo6", QStringLiteral("По убыванию"));
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(find<QTableView>("poletablizi")->model()->rowCount(), 2);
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
        c->setCurrentIndex(c->findText(item));
    }
    void pressRowButton(int slot, const char* name)
    {
        QTableView* table = find<QTableView>("poletablizi");
        QWidget* bar = table->indexWidget(table->model()->index(slot, ReportTableModel::kButtons));
        ASSERT_NE(bar, nullptr);
        auto* button = bar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    int front() { return find<QTabWidget>("SSTab1")->currentIndex(); }
    QString cell(const QString& name)
    {
        auto* label = window->findChild<StatisticsPage*>()->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<missing>");
    }
    // Everything the detail tab shows: every named cell, which frames are shown, the report text.
    QMap<QString, QString> shown()
    {
        QMap<QString, QString> out;
        auto* page = window->findChild<StatisticsPage*>();
        for (QLabel* label : page->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                out[label->objectName()] = label->text();
        for (QGroupBox* box : page->findChildren<QGroupBox*>())
            out[box->objectName()] = box->isVisibleTo(page) ? "shown" : "hidden";
        out["ClipTextBox"] = page->findChild<ClipTextBox*>()->toPlainText();
        return out;
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowDetailTest, StatisticsButtonShowsTheRowsReportOnTab3)
{
    pressRowButton(0, "CmdStatistika");
    EXPECT_EQ(front(), 3);
    EXPECT_EQ(cell("LabelName"), "Колония");
    EXPECT_EQ(cell("LabelCoordinates"), "[1:150:5]");
    EXPECT_EQ(cell("LabelDistance"), "1010"); // from the own planet [1:150:7], two positions down
    // The date as the list shows it.
    QTableView* table = find<QTableView>("poletablizi");
    const QString listed = table->model()->index(0, ReportTableModel::kDate).data().toString();
    EXPECT_EQ(listed, "10.08.2026 11:00:00");
    EXPECT_EQ(cell("LabelDate"), listed);
    EXPECT_EQ(cell("LabelNickname"), "O'Neil");
    EXPECT_EQ(cell("LabelType"), "Планета");
    EXPECT_EQ(cell("Label52_7"), "1250");
    EXPECT_EQ(cell("Label52_38"), "10");
    EXPECT_EQ(cell("Label52_53"), "40000");
    EXPECT_EQ(cell("Debris_0_2"), "12000");
    // Metal mine 10 on a universe of speed 2.
    EXPECT_EQ(cell("Production_0_0"), "1596");
    EXPECT_EQ(cell("Production_0_2"), "38304");
    auto* page = window->findChild<StatisticsPage*>();
    EXPECT_TRUE(page->findChild<QGroupBox*>("FrameFleet")->isVisibleTo(page));
    EXPECT_FALSE(page->findChild<QGroupBox*>("FrameDefence")->isVisibleTo(page));
    EXPECT_TRUE(page->findChild<ClipTextBox*>()->toPlainText().startsWith(
        QStringLiteral("Сырье на Колония [1:150:5] (Игрок 'O'Neil ') на 10.08.2026 11:00:00\t\tметалла: 1250\t")));

    // The second row: its own report, the metal row empty for level 0.
    pressRowButton(1, "CmdStatistika");
    EXPECT_EQ(cell("LabelName"), "Дача");
    EXPECT_EQ(cell("LabelDistance"), "1010");
    EXPECT_EQ(cell("Label52_38"), "");
    EXPECT_EQ(cell("Production_0_0"), "");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindowDetailTest, TransportAndStatisticsButtonsOfARowLeaveTheSameDetail)
{
    pressRowButton(0, "CmdStatistika");
    ASSERT_EQ(front(), 3);
    const QMap<QString, QString> byStatistics = shown();

    pressRowButton(1, "CmdTransport");
    EXPECT_EQ(front(), 2);
    EXPECT_NE(shown(), byStatistics);

    pressRowButton(0, "CmdTransport");
    EXPECT_EQ(front(), 2);
    EXPECT_EQ(shown(), byStatistics);

    // A press that names no row of the list changes nothing.
    auto* reports = window->findChild<ReportsPage*>();
    for (const int slot : {-1, 99}) {
        emit reports->rowButtonPressed(RowButton::Statistics, slot);
        EXPECT_EQ(front(), 2) << slot;
        EXPECT_EQ(shown(), byStatistics) << slot;
    }
}

TEST_F(MainWindowDetailTest, TransportButtonHandsTheReportToTheCalculator)
{
    auto input = [this](const char* name) { return find<QLineEdit>(name)->text(); };
    find<QLineEdit>("Text16_1")->setText("3"); // ship counts typed before stay as they are
    pressRowButton(0, "CmdTransport");
    ASSERT_EQ(front(), 2);
    // From the own planet chosen on the reports tab to the row's planet, the universe's drive levels and the
    // report's resources.
    const char* names[] = {"Text2",  "Text6",  "Text8",  "Text3",  "Text7",  "Text9",
                           "Text10", "Text11", "Text12", "Text13", "Text14", "Text15"};
    const char* expected[] = {"1", "150", "7", "1", "150", "5", "6", "4", "2", "1250", "0", "0"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(input(names[i]), expected[i]) << names[i];
    EXPECT_EQ(find<QLabel>("fromPlanetLine")->text(), "[1:150:7] Родина");
    EXPECT_EQ(find<QLabel>("toPlanetLine")->text(), "[1:150:5] Колония");
    EXPECT_EQ(find<QLabel>("playerLine")->text(), "O'Neil");
    EXPECT_EQ(input("Text16_1"), "3");
    // Nothing is calculated until the user asks.
    EXPECT_EQ(find<QLabel>("thereCell0")->text(), "--:--:--:--");
    QTest::mouseClick(find<QPushButton>("calculateButton"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("distanceText")->text(), "1010");
    EXPECT_NE(find<QLabel>("thereCell0")->text(), "--:--:--:--");
}

TEST_F(MainWindowDetailTest, AnEmptyFleetGetsTheRowsLargeTransports)
{
    QLineEdit* large = find<QLineEdit>("Text16_1");
    QTableView* table = find<QTableView>("poletablizi");
    const QString listed = table->model()->index(0, ReportTableModel::kTransports).data().toString();
    ASSERT_EQ(listed, "1"); // 1250 metal: 625 of loot, one large transport
    pressRowButton(0, "CmdTransport");
    ASSERT_EQ(front(), 2);
    EXPECT_EQ(large->text(), listed);
    QTest::mouseClick(find<QPushButton>("calculateButton"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("capacityCell0")->text().isEmpty(), false);
    EXPECT_EQ(find<QLabel>("calculateStatus")->text(), QString());

    // A count the user typed stays, whichever button hands the next report over.
    large->selectAll();
    QTest::keyClicks(large, "4");
    pressRowButton(1, "CmdStatistika");
    pressRowButton(1, "CmdTransport");
    EXPECT_EQ(large->text(), "4");
    EXPECT_EQ(find<QLabel>("toPlanetLine")->text(), "[1:150:9] Дача");

    // Emptied again, the statistics button's handover fills it too.
    QTest::mouseClick(find<QPushButton>("clearFleetButton"), Qt::LeftButton);
    pressRowButton(0, "CmdStatistika");
    EXPECT_EQ(large->text(), "1");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindowDetailTest, SpeedAndDrivesTypedOnTheUniverseTabCountOnlyOnceSaved)
{
    // What every figure shows while the universe's stored speed 2 and levels 6, 4, 2 hold.
    auto figures = [this] {
        QStringList out;
        find<QAction>("ViewDoc")->trigger(); // "Просмотр" > "Докдады"
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        QTableView* table = find<QTableView>("poletablizi");
        out << table->model()->index(0, ReportTableModel::kProfit).data().toString();
        pressRowButton(0, "CmdStatistika");
        out << cell("Production_0_0") << cell("Production_0_2");
        pressRowButton(0, "CmdTransport");
        for (const char* name : {"Text10", "Text11", "Text12"})
            out << find<QLineEdit>(name)->text();
        QLineEdit* transports = find<QLineEdit>("Text16_1");
        transports->clear();
        QTest::keyClicks(transports, "3");
        QTest::mouseClick(find<QPushButton>("calculateButton"), Qt::LeftButton);
        for (const char* name : {"thereCell0", "backCell0", "fuelCell0", "thereCell9"})
            out << find<QLabel>(name)->text();
        return out;
    };
    const QStringList stored = figures();
    EXPECT_EQ(stored.mid(1, 5), (QStringList{"1596", "38304", "6", "4", "2"}));
    EXPECT_NE(stored[6], "--:--:--:--");

    // The user opens "Вселенная" > "Изменение вселенной", types another speed and other levels there, and
    // goes back to the reports without saving them.
    find<QAction>("ChangeUni")->trigger();
    ASSERT_EQ(front(), 7);
    for (const auto& [name, typed] : {std::pair{"Text26", "5"}, std::pair{"jetDriveLevel", "12"},
                                      std::pair{"impulseDriveLevel", "9"}, std::pair{"hyperspaceDriveLevel", "9"}}) {
        QLineEdit* box = find<QLineEdit>(name);
        box->selectAll();
        QTest::keyClicks(box, typed);
        ASSERT_EQ(box->text(), typed);
    }
    EXPECT_EQ(figures(), stored);
    EXPECT_TRUE(prompter.shown.empty());
}

// A shallow scan of "Колония" after the deep one: the detail tab shows its fleet and buildings from the deep
// report under captions naming it, with the debris and production they give; the simulator text keeps the
// shallow report's own (empty) fleet.
TEST_F(MainWindowDetailTest, SectionsTheReportLacksComeFromTheOlderReportOfThePlanet)
{
    intake::ReportRecord shallow = report("Колония", "5", "0", "08.10.2026 15:00:00");
    shallow[intake::Field::SmallTransport] = "0";
    shallow[intake::Field::AssaultPower] = "0";
    shallow[intake::Field::HasFleet] = "0";
    shallow[intake::Field::HasBuildings] = "0";
    storage::ReportStore(db.path()).saveBatch({shallow});
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    pressRowButton(0, "CmdStatistika");
    ASSERT_EQ(cell("LabelDate"), "10.08.2026 15:00:00");

    auto* page = window->findChild<StatisticsPage*>();
    auto* fleetFrame = page->findChild<QGroupBox*>("FrameFleet");
    EXPECT_TRUE(fleetFrame->isVisibleTo(page));
    EXPECT_EQ(fleetFrame->title(), "Флот (доклад от 10.08.2026 11:00:00)");
    EXPECT_EQ(page->findChild<QGroupBox*>("FrameBuildings")->title(), "Постройки (доклад от 10.08.2026 11:00:00)");
    EXPECT_FALSE(page->findChild<QGroupBox*>("FrameDefence")->isVisibleTo(page));
    EXPECT_EQ(page->findChild<QGroupBox*>("FrameDefence")->title(), "Оборона");
    EXPECT_EQ(cell("Label52_7"), "1250");
    EXPECT_EQ(cell("Label52_38"), "10");
    EXPECT_EQ(cell("Label52_53"), "40000");
    EXPECT_EQ(cell("Debris_0_2"), "12000");
    EXPECT_EQ(cell("Production_0_0"), "1596");
    EXPECT_TRUE(page->findChild<ClipTextBox*>()->toPlainText().contains(QStringLiteral("\tМалый транспорт \t")));

    // The deep report itself shows its own sections under the plain captions.
    pressRowButton(1, "CmdStatistika");
    EXPECT_EQ(cell("LabelDate"), "10.08.2026 11:00:00");
    EXPECT_EQ(fleetFrame->title(), "Флот");
    EXPECT_TRUE(page->findChild<ClipTextBox*>()->toPlainText().contains(QStringLiteral("\tМалый транспорт 10\t")));
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
} // namespace talvir::ui
