// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window keeps for the next start, on a 1920 × 1080 screen: its size, place and maximized
// state, the universe and own planet last chosen in each archive; "Файл" > "Выход"; the dialogs opening
// over it. The smaller screen has a process of its own (MainWindowSmallScreen.cpp).
#include "browse/ArchiveFixture.h"
#include "storage/SettingsStore.h"
#include "storage/UniverseStore.h"
#include "support/TempDatabase.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/Preferences.h"
#include "ui/dialogs/MarkDialog.h"
#include "ui/dialogs/PlanetHistoryWindow.h"
#include "ui/pages/ReportTableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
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

class WindowRemembers : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080))
            << "the window tests' screen is fixed by the offscreen platform's configuration";
    }
    MainWindow* start(const test::TempDatabase& archive)
    {
        prompter.shown.clear();
        window = std::make_unique<MainWindow>(archive.path(), Ports{prompter, clipboard, clock});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window.get();
    }
    // As the user leaves: Ctrl+Q in the main window.
    void quit()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        ASSERT_FALSE(window->isVisible());
        window.reset();
    }
    static void addUniverses(const test::TempDatabase& archive)
    {
        storage::UniverseStore store(archive.path());
        store.insertUniverse({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
        store.insertUniverse({"5", "2", "6", "4", "2", "0"},
                             {{"2", "20", "4", "Дом"}, {"2", "300", "9", "Колония"}, {"4", "1", "1", "Форпост"}});
    }
    template <class T = QWidget> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The user picks `number` in the universe list and presses "Выбрать вселенную".
    void selectUniverse(const char* number)
    {
        auto* list = find<QComboBox>("Combo8");
        const int index = list->findText(QString::fromUtf8(number));
        ASSERT_GE(index, 0) << number;
        list->setCurrentIndex(index);
        emit list->activated(index);
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    }
    QTabWidget* tabs() { return find<QTabWidget>("SSTab1"); }
    QList<int> enabledTabs()
    {
        QList<int> on;
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->isTabEnabled(i))
                on.push_back(i);
        return on;
    }

    test::TempDatabase first, second;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowRemembers, SizePlaceAndMaximizedComeBackAtTheNextStart)
{
    // Nothing remembered: the first size, which fits this screen.
    start(first);
    EXPECT_EQ(window->size(), QSize(1280, 860));
    window->setGeometry(200, 150, 1400, 900);
    quit();

    start(first);
    EXPECT_EQ(window->geometry(), QRect(200, 150, 1400, 900));
    EXPECT_FALSE(window->isMaximized());
    // The place is the computer's, not the archive's.
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    quit();

    start(second);
    EXPECT_TRUE(window->isMaximized());
    // Closed maximized again, it still keeps the size and place it had before it was maximized.
    quit();
    EXPECT_EQ(openPreferences()->value(QStringLiteral("window/geometry")).toRect(), QRect(200, 150, 1400, 900));
    start(first);
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(WindowRemembers, APlaceOffEveryScreenIsBroughtInside)
{
    // Left on a second screen that is gone now, right of this one.
    start(first);
    window->setGeometry(2300, 400, 1200, 700);
    quit();

    start(first);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x();
    EXPECT_EQ(window->size(), QSize(1200, 700));
}

TEST_F(WindowRemembers, EachArchiveComesBackWithItsOwnUniverseAndPlanet)
{
    addUniverses(first);
    addUniverses(second);
    // Stored query defaults of the first archive: the last 2 days, sorted by metal.
    storage::SettingsRow defaults;
    defaults.timeUnit = 3;
    defaults.timeAmount = 2;
    defaults.sortKey = 7;
    ASSERT_TRUE(storage::SettingsStore(first.path()).writeDefaults(defaults));

    start(first);
    selectUniverse("5");
    auto* planet = find<QComboBox>("Combo7");
    planet->setCurrentIndex(planet->findText(QStringLiteral("[2:300:9] Колония")));
    quit();

    // The other archive knows nothing of that: the universe tab alone, its lowest universe loaded.
    start(second);
    EXPECT_EQ(enabledTabs(), QList<int>{7});
    EXPECT_EQ(tabs()->currentIndex(), 7);
    selectUniverse("3");
    quit();

    start(first);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(enabledTabs(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(window->session().universeNumber, QStringLiteral("5"));
    EXPECT_EQ(find<QComboBox>("Combo7")->currentText(), QStringLiteral("[2:300:9] Колония"));
    EXPECT_EQ(find<QComboBox>("Combo3")->currentText(), QStringLiteral("Дни"));
    EXPECT_EQ(find<QComboBox>("Combo5")->currentText(), QStringLiteral("По металлу"));
    quit();

    start(second);
    EXPECT_EQ(enabledTabs(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(window->session().universeNumber, QStringLiteral("3"));
    EXPECT_EQ(find<QComboBox>("Combo7")->currentText(), QStringLiteral("[1:150:7] Родина"));
}

TEST_F(WindowRemembers, AUniverseNoLongerInTheArchiveLeavesTheUsualStart)
{
    addUniverses(first);
    start(first);
    selectUniverse("5");
    quit();
    storage::UniverseStore(first.path()).deleteUniverse(5);

    start(first);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(enabledTabs(), QList<int>{7});
    EXPECT_EQ(tabs()->currentIndex(), 7);
    EXPECT_EQ(window->session().universeNumber, QStringLiteral("3"));
    EXPECT_TRUE(find<QPushButton>("selectUniverseButton")->isVisibleTo(window.get()));
}

TEST_F(WindowRemembers, ExitIsTheLastItemOfTheFileMenu)
{
    start(first);
    auto* exit = find<QAction>("Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("Выход"));
    EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(find<QMenu>("file")->actions().back(), exit);
    exit->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowRemembers, DialogsOpenCentredOverTheWindow)
{
    addUniverses(first);
    test::storeReports(first.path(), {{.galaxy = 1,
                                       .system = 150,
                                       .position = 5,
                                       .date = "2026-06-14 08:00:00",
                                       .planetName = "Колония",
                                       .metal = 5000}});
    start(first);
    window->setGeometry(500, 120, 1280, 860);
    const QPoint centre = window->frameGeometry().center();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto expectOver = [&](QWidget* dialog, const char* name) {
        ASSERT_NE(dialog, nullptr) << name;
        ASSERT_TRUE(dialog->isVisible()) << name;
        const QPoint at = dialog->frameGeometry().center();
        EXPECT_LE((at - centre).manhattanLength(), 4) << name << " " << at.x() << "," << at.y();
        EXPECT_TRUE(area.contains(dialog->frameGeometry())) << name;
    };

    window->findChild<QAction*>("nastrDoc")->trigger();
    expectOver(window->findChild<QWidget*>("ReportDefaultsDialog"), "ReportDefaultsDialog");
    window->findChild<QAction*>("TimePropities")->trigger();
    expectOver(window->findChild<QWidget*>("TimeOffsetDialog"), "TimeOffsetDialog");

    selectUniverse("3");
    for (auto [combo, item] : {std::pair{"Combo2", "Все"}, {"Combo3", "Все"}}) {
        auto* c = find<QComboBox>(combo);
        c->setCurrentIndex(c->findText(QString::fromUtf8(item)));
    }
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    auto* table = find<QTableView>("poletablizi");
    ASSERT_EQ(table->model()->rowCount(), 1);
    QWidget* bar = table->indexWidget(table->model()->index(0, ReportTableModel::kButtons));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("CmdMetka")), Qt::LeftButton);
    expectOver(window->markDialog(), "MarkDialog");

    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("CmdStatistika")), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("historyButton"), Qt::LeftButton);
    expectOver(window->historyWindow(), "PlanetHistoryWindow");
}

} // namespace
} // namespace talvir::ui
