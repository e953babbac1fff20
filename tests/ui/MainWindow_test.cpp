// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user finds it after start: the tabs and when they open, the menus and what their
// items do, the help window, closing; and the splash window before it.
#include "storage/Archive.h"
#include "storage/ArchiveLock.h"
#include "storage/Connection.h"
#include "storage/DiskFiles.h"
#include "storage/ReportFixture.h"
#include "storage/ReportStore.h"
#include "storage/UniverseStore.h"
#include "support/StoredCopies.h"
#include "support/TempDatabase.h"
#include "ui/ArchiveWait.h"
#include "ui/FakePorts.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "ui/SplashWindow.h"
#include "ui/pages/IntakePage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;

class MainWindowTest : public ::testing::Test
{
  protected:
    void start()
    {
        window = std::make_unique<MainWindow>(db.path(), Ports{prompter, clipboard, clock});
        window->show();
    }
    void addUniverse(const char* number, const char* redesign)
    {
        storage::UniverseStore(db.path()).insertUniverse({number, "1", "6", "4", "2", redesign},
                                                         {{"1", "150", "7", "Родина"}});
    }

    QTabWidget* tabs() { return window->findChild<QTabWidget*>("SSTab1"); }
    std::vector<int> enabledTabs()
    {
        std::vector<int> on;
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->isTabEnabled(i))
                on.push_back(i);
        return on;
    }
    void trigger(const char* name)
    {
        auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    template <class W> W* find(const char* name)
    {
        W* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    test::TempDatabase db;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, StartsOnTheUniverseTabAloneWithTheEightTabs)
{
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия"));
    ASSERT_NE(tabs(), nullptr);
    const QStringList captions{"Доклады", "Отмеченные", "Транспорт", "Статистика",
                               "Выбор",   "Добавление", "Настройки", "Вселенная"};
    ASSERT_EQ(tabs()->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(tabs()->tabText(i), captions[i]) << i;
    EXPECT_EQ(enabledTabs(), std::vector<int>{7});
    EXPECT_EQ(tabs()->currentIndex(), 7);
    // An empty archive asks for a first universe and offers its number box and the add button.
    EXPECT_EQ(prompter.texts(), std::vector<QString>{QStringLiteral("Для начала работы добавьте новую вселенную!")});
    EXPECT_TRUE(find<QWidget>("Text24")->isVisibleTo(window.get()));
    EXPECT_TRUE(find<QPushButton>("addUniverseButton")->isVisibleTo(window.get()));
    EXPECT_GE(window->width(), window->minimumWidth());
    EXPECT_GT(window->minimumWidth(), 0);
}

TEST_F(MainWindowTest, MenusCarryTheirNamesAndTheUnavailableItemsAreGreyed)
{
    start();
    struct Item
    {
        const char* menu;
        const char* menuCaption;
        const char* name;
        const char* caption;
        bool available;
    };
    const Item items[] = {
        {"file", "Файл", "compactdb", "Сжатие базы данных", true},
        {"file", "Файл", "dedupeReports", "Удалить повторы докладов", true},
        {"file", "Файл", "OptimExit", "Сжатие и выход", false},
        {"UniMenu", "Вселенная", "SelectUni", "Выбор вселенной", true},
        {"UniMenu", "Вселенная", "ChangeUni", "Изменение вселенной", true},
        {"UniMenu", "Вселенная", "NewUni", "Добавление вселенной", true},
        {"UniMenu", "Вселенная", "DeleteUni", "Удаление вселенной", true},
        {"View", "Просмотр", "ViewDoc", "Докдады", true},
        {"View", "Просмотр", "ViewLog", "Логи боев", false},
        {"View", "Просмотр", "ViewFal", "Сканы фаланги", false},
        {"New", "Добавление", "NewDoc", "Добавить доклады", true},
        {"New", "Добавление", "NewStat", "Добавить альянсовую статистику", false},
        {"New", "Добавление", "NewLog", "Добавить лог боя", false},
        {"New", "Добавление", "NewScan", "Добавить скан фаланги", false},
        {"Calc", "Расчеты", "CalcFleetTime", "Время полета", true},
        {"nastr", "Настройки", "nastrDoc", "Настройки докладов", true},
        {"nastr", "Настройки", "TimePropities", "Настройка времени", true},
        {"spravka", "Справка", "News", "О программе", true},
    };
    QStringList menuOrder;
    for (QAction* a : window->menuBar()->actions())
        menuOrder << a->text();
    EXPECT_EQ(menuOrder,
              (QStringList{"Файл", "Вселенная", "Просмотр", "Добавление", "Расчеты", "Настройки", "Справка"}));
    for (const Item& it : items) {
        SCOPED_TRACE(it.name);
        auto* menu = window->menuBar()->findChild<QMenu*>(it.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromUtf8(it.menuCaption));
        QAction* found = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(it.name))
                found = a;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QString::fromUtf8(it.caption));
        EXPECT_EQ(found->isEnabled(), it.available);
        EXPECT_TRUE(found->isVisible());
    }
}

TEST_F(MainWindowTest, MenuItemsSetTheTabs)
{
    addUniverse("3", "0");
    start();
    struct Case
    {
        const char* item;
        std::vector<int> enabled;
        int front;
    };
    const Case cases[] = {
        {"ViewDoc", {0, 1, 2, 3}, 0},
        {"CalcFleetTime", {0, 1, 2, 3}, 2},
        {"NewDoc", {5}, 5},
        {"SelectUni", {7}, 7},
        {"CalcFleetTime", {0, 1, 2, 3}, 2},
        {"ChangeUni", {7}, 7},
        {"NewDoc", {5}, 5},
        {"NewUni", {7}, 7},
        {"ViewDoc", {0, 1, 2, 3}, 0},
        {"DeleteUni", {7}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        trigger(c.item);
        EXPECT_EQ(enabledTabs(), c.enabled);
        EXPECT_EQ(tabs()->currentIndex(), c.front);
    }
    // The delete mode shows its own button; nothing was asked or deleted by switching.
    EXPECT_TRUE(find<QPushButton>("deleteUniverseButton")->isVisibleTo(window.get()));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindowTest, AddingReportsShowsTheReportFrameOnly)
{
    start();
    trigger("NewDoc");
    auto* reports = find<QGroupBox>("Frame40");
    auto* statistics = find<QGroupBox>("Frame23");
    ASSERT_TRUE(reports && statistics);
    EXPECT_TRUE(reports->isVisible());
    EXPECT_FALSE(statistics->isVisible());
    // The statistics item stays unavailable; its page is still there to be switched to.
    auto* stat = window->findChild<QAction*>("NewStat");
    ASSERT_NE(stat, nullptr);
    EXPECT_FALSE(stat->isEnabled());
}

TEST_F(MainWindowTest, SelectingAUniverseOpensTheReportTabsAndTheMenuLeadsBack)
{
    addUniverse("3", "0");
    addUniverse("5", "1");
    start();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(window->session().universeNumber, QStringLiteral("3"));
    // The reports tab shows the stored defaults before the user touches anything.
    EXPECT_EQ(find<QComboBox>("Combo5")->currentText(), QStringLiteral("По времени"));
    EXPECT_EQ(find<QComboBox>("Combo6")->currentText(), QStringLiteral("По убыванию"));
    EXPECT_EQ(find<QComboBox>("Combo2")->currentText(), QStringLiteral("По расстоянию"));
    EXPECT_EQ(find<QComboBox>("Combo3")->currentText(), QStringLiteral("Все"));
    EXPECT_EQ(find<QComboBox>("Combo4")->currentText(), QStringLiteral("Нет"));
    EXPECT_EQ(find<QComboBox>("Combo7")->currentText(), QStringLiteral("[1:150:7] Родина"));

    auto* select = find<QPushButton>("selectUniverseButton");
    ASSERT_NE(select, nullptr);
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(enabledTabs(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_FALSE(tabs()->isTabEnabled(7));

    trigger("SelectUni");
    EXPECT_EQ(enabledTabs(), std::vector<int>{7});
    EXPECT_EQ(tabs()->currentIndex(), 7);
}

TEST_F(MainWindowTest, F5RunsTheQueryAsSoonAsTheReportsTabIsInFront)
{
    addUniverse("3", "0");
    storage::ReportStore(db.path()).saveBatch({test::makeReport(3, "сосед", "06.15.2026 09:00:00")});
    start();
    QApplication::setActiveWindow(window.get());
    QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    ASSERT_EQ(tabs()->currentIndex(), 0);
    // Wherever the focus went from the button that is gone now, and with the tab bar clicked, the key runs.
    for (bool onTabBar : {false, true}) {
        SCOPED_TRACE(onTabBar);
        if (onTabBar)
            tabs()->tabBar()->setFocus();
        find<QLabel>("LabeKonez")->setText(QString());
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focused, Qt::Key_F5);
        EXPECT_EQ(find<QLabel>("LabeKonez")->text(), QStringLiteral("1"));
    }
    // On another tab the key does nothing to the list.
    tabs()->setCurrentIndex(2);
    find<QLabel>("LabeKonez")->setText(QString());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_F5);
    EXPECT_EQ(find<QLabel>("LabeKonez")->text(), QString());
}

TEST_F(MainWindowTest, ChoosingTheSameUniverseAgainKeepsTheChosenOwnPlanet)
{
    storage::UniverseStore(db.path()).insertUniverse({"3", "1", "6", "4", "2", "0"},
                                                     {{"1", "150", "7", "Родина"}, {"2", "50", "7", "Колония"}});
    addUniverse("5", "0");
    start();
    QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    auto* planets = find<QComboBox>("Combo7");
    planets->setFocus();
    QTest::keyClick(planets, Qt::Key_Down);
    ASSERT_EQ(planets->currentText(), QStringLiteral("[2:50:7] Колония"));

    // Back on the universe tab the user picks "3" from the selector once more and presses the select button.
    trigger("SelectUni");
    auto* selector = find<QComboBox>("Combo8");
    selector->showPopup();
    QAbstractItemView* items = selector->view();
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(0, 0)).center());
    ASSERT_EQ(selector->currentText(), QStringLiteral("3"));
    QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    EXPECT_EQ(planets->currentText(), QStringLiteral("[2:50:7] Колония"));
    EXPECT_TRUE(find<QLabel>("Label7")->text().startsWith(QStringLiteral("От планеты [2:50:7] Колония")))
        << find<QLabel>("Label7")->text().toStdString();

    // Another universe has other planets: its first one is chosen, and so it is on the way back.
    trigger("SelectUni");
    selector->showPopup();
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(1, 0)).center());
    ASSERT_EQ(selector->currentText(), QStringLiteral("5"));
    EXPECT_EQ(planets->currentText(), QStringLiteral("[1:150:7] Родина"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindowTest, TheRedesignCheckBoxAsItIsNowDecidesTheParser)
{
    addUniverse("3", "1");
    start();
    auto* redesign = find<QCheckBox>("Check1");
    ASSERT_NE(redesign, nullptr);
    ASSERT_TRUE(redesign->isChecked());
    const auto firstLogLine = [&] {
        trigger("NewDoc");
        clipboard.content = QStringLiteral("нет докладов");
        QTest::mouseClick(find<QPushButton>("PasteButton"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("ParseButton"), Qt::LeftButton);
        // The intake page's box, not the help window's box, which has the same name.
        auto* box = find<IntakePage>("IntakePage")->findChild<QPlainTextEdit*>("RichTextBox1");
        return box->toPlainText();
    };
    EXPECT_EQ(firstLogLine(), QStringLiteral("3 Новая Вселенная"));

    // Cleared on the universe tab and not saved: the next parse is classic.
    trigger("ChangeUni");
    ASSERT_TRUE(redesign->isVisible());
    QTest::mouseClick(redesign, Qt::LeftButton, {}, QPoint(6, redesign->height() / 2)); // on the box itself
    ASSERT_FALSE(redesign->isChecked());
    EXPECT_EQ(firstLogLine(), QStringLiteral("3 Вселенная"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(MainWindowTest, HelpOpensBesideTheWindowAndOutlivesTheDialogsAtClose)
{
    start();
    trigger("News");
    HelpWindow* help = window->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->isEnabled());
    // It names the archive file the window works on.
    auto* file = help->findChild<QLabel*>("ArchiveLabel");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isVisible());
    EXPECT_EQ(file->text(), QStringLiteral("Файл базы данных: ") + QString::fromStdString(db.path().string()));
    trigger("News");
    EXPECT_EQ(window->helpWindow(), help); // one help window, raised again

    trigger("nastrDoc");
    trigger("TimePropities");
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Closing the main window closes the settings dialogs; the help window is not among them.
    QWidgetList stillShown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            stillShown << w;
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(stillShown, QWidgetList{help});
}

// Descriptors of this process open on `file` (Linux): a connection that outlived its user action shows here.
int openDescriptors(const std::filesystem::path& file)
{
    const auto target = std::filesystem::canonical(file);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto link = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec && link == target)
            ++count;
    }
    return count;
}

TEST_F(MainWindowTest, CompactionFromTheFileMenuKeepsTheBackupAndTheWindowWorking)
{
    addUniverse("3", "0");
    std::vector<intake::ReportRecord> batch;
    for (int i = 0; i < 200; ++i) {
        batch.push_back(test::makeReport(3, "Игрок" + std::to_string(i), "10.08.2026 11:00:00"));
        batch.back()[intake::Field::SolarsystemID] = std::to_string(i + 1); // one planet each
    }
    storage::ReportStore(db.path()).saveBatch(batch);
    storage::Connection::openExisting(db.path()).exec("DELETE FROM planet WHERE ID > 20");
    start();
    QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    // A query run and a filter list filled: neither may keep the archive open afterwards.
    find<QComboBox>("Combo2")->setCurrentIndex(0);
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    find<QComboBox>("Combo4")->setCurrentIndex(1);
    EXPECT_EQ(openDescriptors(db.path()), 0);
    {
        const auto held = storage::Connection::openExisting(db.path());
        EXPECT_EQ(openDescriptors(db.path()), 1); // the check sees a connection that is open
    }
    const auto before = std::filesystem::file_size(db.path());

    trigger("compactdb");
    const auto backup = db.directory() / "zartadb2.mdb";
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(std::filesystem::file_size(backup), before);
    const auto after = std::filesystem::file_size(db.path());
    EXPECT_LT(after, before);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Сообщение"));
    // Megabytes with one decimal below 10 MB, tenths halves to the even neighbour.
    const auto megabytes = [](std::uintmax_t bytes) {
        return QString::number(std::nearbyint(static_cast<double>(bytes) / 100000.0) / 10.0, 'f', 1)
            .replace(u'.', u',');
    };
    ASSERT_LT(before, 9000000u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("База данных успешно сжата. C %1 до %2 Mb").arg(megabytes(before), megabytes(after)));
    EXPECT_EQ(openDescriptors(db.path()), 0);

    // The compacted archive serves the next query at once.
    find<QComboBox>("Combo4")->setCurrentIndex(0);
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("Label5")->text(), QStringLiteral("20"));
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST_F(MainWindowTest, RemovingReportCopiesAsksAndKeepsTheFirstOfEach)
{
    addUniverse("3", "0");
    // An archive from before saves skipped what was there: one report stored three times, another twice.
    const auto alpha = test::makeReport(3, "Альфа", "10.08.2026 11:00:00");
    const auto beta = test::makeReport(3, "Бета", "10.08.2026 12:00:00");
    test::storeCopies(db.path(), {alpha, beta, alpha, alpha, beta});
    start();
    ASSERT_TRUE(prompter.shown.empty()); // nothing of this at start
    const auto rows = [this] {
        return test::queryText(db.path(), "SELECT group_concat(ID, ',') FROM (SELECT ID FROM planet ORDER BY ID)");
    };
    const auto indexed = [this] {
        return test::queryCount(db.path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'planet_report_key'");
    };
    ASSERT_EQ(indexed(), 0);

    prompter.answers = {Answer::Cancel};
    trigger("dedupeReports");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, testing::Shown::Kind::Ask);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Повторов докладов в базе данных: 3. Удалить их?"));
    EXPECT_EQ(rows(), "1,2,3,4,5");
    EXPECT_EQ(indexed(), 0);

    prompter.answers = {Answer::Ok};
    trigger("dedupeReports");
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[2].kind, testing::Shown::Kind::Inform);
    EXPECT_EQ(prompter.shown[2].text, QStringLiteral("Повторы докладов удалены: 3."));
    EXPECT_EQ(prompter.shown[2].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(rows(), "1,2");
    EXPECT_EQ(indexed(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    trigger("dedupeReports");
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[3].text, QStringLiteral("Повторов докладов в базе данных нет."));

    // A file that is gone: the failure message, and the window goes on.
    std::filesystem::rename(db.path(), db.directory() / "away.mdb");
    trigger("dedupeReports");
    ASSERT_EQ(prompter.shown.size(), 5u);
    EXPECT_EQ(prompter.shown[4].text, QStringLiteral("Не удалось удалить повторы докладов."));
    EXPECT_EQ(prompter.shown[4].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, CompactionWhileAnotherProgramHoldsTheArchiveWarnsAndMovesNothing)
{
    addUniverse("3", "0");
    start();
    const std::string original = db.readRaw();
    {
        auto other = storage::Connection::openExisting(db.path());
        other.exec("BEGIN IMMEDIATE");
        trigger("compactdb");
    }
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Не удалось сжать базу данных. База данных занята другой "
                                                     "программой: закройте её и повторите сжатие."));
    EXPECT_EQ(db.readRaw(), original);
    EXPECT_FALSE(std::filesystem::exists(db.directory() / "zartadb2.mdb"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Once the other program lets go, the same item succeeds.
    trigger("compactdb");
    EXPECT_EQ(prompter.shown.back().title, QStringLiteral("Сообщение"));
}

TEST_F(MainWindowTest, TheWindowHoldsItsArchiveAndLetsGoOnlyForItsOwnCompaction)
{
    addUniverse("3", "0");
    storage::ArchiveOpening open = storage::openArchive(db.path(), storage::ArchiveNeed::MustExist, {}, 0);
    ASSERT_TRUE(open.check.ok);
    start();
    window->holdArchiveLock(std::move(open.lock));
    storage::DiskFiles disk;
    const auto othersRefused = [&] {
        const storage::CompactionResult r = storage::compactArchive(db.path(), disk);
        return !r.ok && r.message.find("занята другой программой") != std::string::npos;
    };
    EXPECT_TRUE(othersRefused()); // another program cannot compact under the open window

    trigger("compactdb");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Сообщение")) << prompter.shown[0].text.toStdString();
    EXPECT_TRUE(std::filesystem::exists(db.directory() / "zartadb2.mdb"));
    EXPECT_TRUE(othersRefused()); // held again afterwards

    window.reset();
    EXPECT_TRUE(storage::compactArchive(db.path(), disk).ok);
}

TEST(ArchiveWait, TheWaitForACompactionShowsAStatusWithTheBusyPointer)
{
    test::TempDatabase db;
    const int compaction = ::open(storage::lockFilePath(db.path()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(compaction, LOCK_EX | LOCK_NB), 0);
    bool looked = false;
    QTimer::singleShot(150, [&] {
        QLabel* status = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("archiveWait") && w->isVisible())
                status = qobject_cast<QLabel*>(w);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), QStringLiteral("Идёт сжатие базы данных. Программа ждёт его окончания…"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        looked = true;
        ::close(compaction); // the compaction ends
    });
    storage::ArchiveOpening open;
    {
        ArchiveWait wait;
        open = storage::openArchive(db.path(), storage::ArchiveNeed::MustExist, wait.hook(), 10000);
    }
    EXPECT_TRUE(looked);
    EXPECT_TRUE(open.check.ok) << open.check.message;
    EXPECT_TRUE(open.lock.held());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("archiveWait") && w->isVisible());
}

TEST(SplashWindow, ShowsItsPictureBorderlessForTwoSeconds)
{
    SplashWindow splash;
    EXPECT_EQ(splash.picture().size(), QSize(500, 262));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.size(), QSize(500, 262));
    EXPECT_TRUE(splash.timer().isSingleShot());
    EXPECT_EQ(splash.timer().interval(), 2000);
    // The picture is drawn, not left blank: its corners and its middle differ.
    const QImage image = splash.picture().toImage();
    EXPECT_NE(image.pixel(5, 5), image.pixel(345, 150));

    QSignalSpy timeUp(&splash, &SplashWindow::timeUp);
    splash.start();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.timer().isActive());
    EXPECT_EQ(timeUp.count(), 0);
    splash.onTimer();
    EXPECT_EQ(timeUp.count(), 1);
    EXPECT_FALSE(splash.timer().isActive());
}

} // namespace
} // namespace talvir::ui

namespace talvir::ui {
namespace {

// Tab 0 on a small laptop screen: every caption and button whole and inside the window, at the smallest size
// the window takes and at a large one; choosing "Игроки" moves no frame; the calendar panel covers none of
// the controls.
TEST_F(MainWindowTest, TheReportsTabKeepsEveryControlWholeFromTheSmallestSizeOn)
{
    addUniverse("3", "0");
    start();
    find<QPushButton>("selectUniverseButton")->click();
    ASSERT_EQ(tabs()->currentIndex(), 0);
    EXPECT_LE(window->minimumWidth(), 1024);
    EXPECT_LE(window->minimumHeight(), 570); // 600 pixels less a window title
    auto* page = find<QWidget>("ReportsPage");
    QWidget* calendar = find<QWidget>("Frame3");
    // Below its least size the tab scrolls: every control lies whole in the scrolled content.
    auto* content = find<QWidget>("ReportsPageContent");
    // The large size leaves room for a frame on the 1920 x 1080 screen: the window is kept on the screen, frame
    // and all, for about a second after it is shown, and a window of the whole screen would be shrunk by it.
    for (const QSize size : {window->minimumSize(), QSize(1900, 1040)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(window->size(), size);
        const QRect inside(QPoint(0, 0), content->size());
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window.get()) || calendar->isAncestorOf(w) || w == calendar)
                continue;
            auto* label = qobject_cast<QLabel*>(w);
            auto* button = qobject_cast<QPushButton*>(w);
            auto* box = qobject_cast<QGroupBox*>(w);
            if (!label && !button && !box && !qobject_cast<QComboBox*>(w))
                continue;
            if (label && label->wordWrap())
                continue; // the description wraps
            const QRect at(w->mapTo(content, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(at)) << w->objectName().toStdString() << " " << w->metaObject()->className();
            if (label) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << label->text().toStdString() << " is cut";
            } else if (button) {
                EXPECT_GE(w->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
                    << button->text().toStdString() << " is cut";
            }
        }
    }

    window->resize(window->minimumSize());
    QApplication::processEvents();
    auto left = [&](const char* name) {
        return page->findChild<QWidget*>(QString::fromLatin1(name))->mapTo(window.get(), QPoint(0, 0));
    };
    const QPoint sortBefore = left("sortFrame");
    const QPoint positionBefore = left("positionFrame");
    auto* kind = find<QComboBox>("Combo4");
    kind->setCurrentIndex(kind->findText(QStringLiteral("Игроки")));
    QApplication::processEvents();
    EXPECT_EQ(left("sortFrame"), sortBefore);
    EXPECT_EQ(left("positionFrame"), positionBefore);

    find<QPushButton>("Command9")->click();
    QApplication::processEvents();
    ASSERT_TRUE(calendar->isVisible());
    const QRect panel(calendar->mapTo(window.get(), QPoint(0, 0)), calendar->size());
    for (const char* control : {"timeFrame", "selectionFrame", "filterFrame", "sortFrame", "controlFrame", "Label7"}) {
        // Looked up on the reports tab: other tabs have frames of the same names.
        const QWidget* w = page->findChild<QWidget*>(QString::fromLatin1(control));
        ASSERT_NE(w, nullptr) << control;
        const QRect at(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        EXPECT_FALSE(panel.intersects(at)) << control;
    }
}

} // namespace
} // namespace talvir::ui
