// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window reads from the alliance archive while connected, against the test run's PostgreSQL server,
// as the user sees it: the detail tab fills a missing section from the server's older report and says who added
// the report and when; "История планеты" lists the server's reports of the planet; a marked entry shows the
// sections it lacks from the server's reports, and from the local archive again once disconnected.
#include "browse/ArchiveFixture.h"
#include "storage/ServerSchema.h"
#include "storage/UniverseStore.h"
#include "support/ServerDatabase.h"
#include "support/TempDatabase.h"
#include "ui/AllianceLink.h"
#include "ui/FakePorts.h"
#include "ui/MainWindow.h"
#include "ui/Preferences.h"
#include "ui/dialogs/PlanetHistoryWindow.h"
#include "ui/pages/MarkedTableModel.h"
#include "ui/pages/ReportTableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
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

class AllianceReadsTest : public ::testing::Test
{
  protected:
    // Locally: universe 3 with an own planet and one report of another planet. On the server, added by its owner:
    // [1:150:5] Колония scanned deep yesterday (fleet, defence, buildings) and shallow today, and a third planet.
    void SetUp() override
    {
        storage::UniverseStore(archive.path())
            .insertUniverse({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
        test::storeReports(archive.path(),
                           {{.galaxy = 1, .system = 150, .position = 9, .date = "2026-08-10 11:00:00"}});
        storage::ServerConnection owner = server.connect();
        ASSERT_EQ(storage::initialiseServerArchive(owner).outcome, storage::ServerInit::Created);
        test::StoredReport deep{.galaxy = 1, .system = 150, .position = 5, .date = "2026-10-07 12:00:00"};
        deep.planetName = "Колония";
        deep.metal = 20000;
        deep.assaultPower = 150000;
        deep.defencePower = 700;
        deep.sections = "fdb";
        deep.levels = {{41, 10}, {49, 5}}; // metal mine 10, metal store 5
        test::StoredReport shallow = deep;
        shallow.date = "2026-10-08 06:00:00";
        shallow.metal = 100000;
        shallow.assaultPower = 0;
        shallow.defencePower = 0;
        shallow.sections = "";
        shallow.levels = {};
        test::StoredReport other{.galaxy = 1, .system = 151, .position = 2, .date = "2026-10-01 08:00:00"};
        test::storeServerReports(owner, {deep, shallow, other});
        sender = QString::fromUtf8(owner.exec("SELECT sender FROM planet WHERE ID = 2").text(0, 0));
        received =
            owner.exec("SELECT floor(extract(epoch FROM received))::bigint FROM planet WHERE ID = 2").integer(0, 0);

        openPreferences()->setValue(QStringLiteral("alliance/connected"), false);
        window = std::make_unique<MainWindow>(archive.path(), Ports{prompter, clipboard, clock});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    }
    template <class T = QWidget> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void connectToServer(const std::string& address = {})
    {
        find<QAction>("allianceArchive")->trigger();
        auto* box = find<QLineEdit>("serverAddress");
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(address.empty() ? server.address() : address));
        QTest::mouseClick(find<QPushButton>("connectServer"), Qt::LeftButton);
        QElapsedTimer waited;
        waited.start();
        while (window->allianceLink().state() != AllianceLink::State::Connected && waited.elapsed() < 12000)
            QTest::qWait(20);
        ASSERT_EQ(window->allianceLink().state(), AllianceLink::State::Connected);
        find<QWidget>("AllianceDialog")->close();
    }
    // Every report, newest first; `count` found.
    void runQuery(int count)
    {
        find<QTabWidget>("SSTab1")->setCurrentIndex(0);
        for (auto [combo, item] :
             {std::pair{"Combo2", "Все"}, {"Combo3", "Все"}, {"Combo5", "По времени"}, {"Combo6", "По убыванию"}}) {
            auto* c = find<QComboBox>(combo);
            c->setCurrentIndex(c->findText(QString::fromUtf8(item)));
        }
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        ASSERT_EQ(find<QTableView>("poletablizi")->model()->rowCount(), count);
    }
    void pressRowButton(const char* table, int row, int column, const char* name)
    {
        auto* view = find<QTableView>(table);
        QWidget* bar = view->indexWidget(view->model()->index(row, column));
        ASSERT_NE(bar, nullptr);
        auto* button = bar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString markedCell(int row, int column)
    {
        return find<QTableView>("poletablizi2")->model()->index(row, column).data().toString();
    }

    test::TempDatabase archive;
    test::ServerDatabase server;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
    QString sender;
    qint64 received = 0;
};

TEST_F(AllianceReadsTest, DetailAndHistoryOfAServerReport)
{
    connectToServer();
    runQuery(3);
    pressRowButton("poletablizi", 0, ReportTableModel::kButtons, "CmdStatistika"); // today's shallow scan
    EXPECT_EQ(find<QTabWidget>("SSTab1")->currentIndex(), 3);
    auto* fleet = find<QGroupBox>("FrameFleet");
    EXPECT_TRUE(fleet->isVisibleTo(window.get()));
    EXPECT_EQ(fleet->title(), QStringLiteral("Флот (доклад от 07.10.2026 12:00:00)"));
    EXPECT_EQ(find<QGroupBox>("FrameDefence")->title(), QStringLiteral("Оборона (доклад от 07.10.2026 12:00:00)"));
    EXPECT_FALSE(find<QGroupBox>("FrameResearch")->isVisibleTo(window.get()));
    EXPECT_EQ(find<QLabel>("Label52_53")->text(), QStringLiteral("150000")); // the full fleet cost of the older scan
    auto* added = find<QLabel>("LabelAdded");
    EXPECT_TRUE(added->isVisibleTo(window.get()));
    const QString at =
        QDateTime::fromSecsSinceEpoch(received).toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    EXPECT_EQ(added->text(), QStringLiteral("Добавил: ") + sender + QStringLiteral(", ") + at);
    EXPECT_TRUE(prompter.shown.empty());

    QTest::mouseClick(find<QPushButton>("historyButton"), Qt::LeftButton);
    PlanetHistoryWindow* history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->windowTitle(), QStringLiteral("История планеты [1:150:5] Колония"));
    ASSERT_EQ(history->series()[0]->count(), 2); // the server's two scans of it, oldest first
    EXPECT_EQ(history->series()[0]->at(0).y(), 20000);
    EXPECT_EQ(history->series()[0]->at(1).y(), 100000);
    EXPECT_EQ(history->series()[3]->at(0).y(), 150000);
    // From today's scan to the clock's noon the metal expected by the older scan's mine, dashed.
    ASSERT_GE(history->expectedSeries()[0]->count(), 2);
    EXPECT_EQ(history->expectedSeries()[0]->at(0).y(), 100000);
    EXPECT_GT(history->expectedSeries()[0]->at(history->expectedSeries()[0]->count() - 1).y(), 100000);
    history->close();

    // Disconnected, the local report's detail has no such line.
    find<QAction>("allianceArchive")->trigger();
    QTest::mouseClick(find<QPushButton>("disconnectServer"), Qt::LeftButton);
    find<QWidget>("AllianceDialog")->close();
    runQuery(1);
    pressRowButton("poletablizi", 0, ReportTableModel::kButtons, "CmdStatistika");
    EXPECT_FALSE(added->isVisibleTo(window.get()));
    EXPECT_EQ(find<QLabel>("LabelCoordinates")->text(), QStringLiteral("[1:150:9]"));
}

TEST_F(AllianceReadsTest, MarkedEntryIsFilledFromTheArchiveInUse)
{
    connectToServer();
    runQuery(3);
    pressRowButton("poletablizi", 0, ReportTableModel::kButtons, "CmdDoklad");
    find<QTabWidget>("SSTab1")->setCurrentIndex(1);
    using K = MarkedTableModel;
    ASSERT_EQ(find<QTableView>("poletablizi2")->model()->rowCount(), 1);
    EXPECT_EQ(markedCell(0, K::kFleet), QStringLiteral("≈ 1 + [5]"));
    EXPECT_EQ(markedCell(0, K::kDefence), QStringLiteral("≈ 700"));
    EXPECT_TRUE(prompter.shown.empty());

    // The local archive holds no report of that planet: the entry's fleet and defence are unknown there.
    find<QAction>("allianceArchive")->trigger();
    QTest::mouseClick(find<QPushButton>("disconnectServer"), Qt::LeftButton);
    EXPECT_EQ(markedCell(0, K::kFleet), QStringLiteral("?"));
    EXPECT_EQ(markedCell(0, K::kDefence), QStringLiteral("?"));

    // Connected again, the server's older scan counts once more; its detail says who added it.
    connectToServer();
    EXPECT_EQ(markedCell(0, K::kFleet), QStringLiteral("≈ 1 + [5]"));
    find<QTabWidget>("SSTab1")->setCurrentIndex(1);
    pressRowButton("poletablizi2", 0, K::kButtons, "CmdStatistika2");
    EXPECT_EQ(find<QGroupBox>("FrameFleet")->title(), QStringLiteral("Флот (доклад от 07.10.2026 12:00:00)"));
    EXPECT_TRUE(find<QLabel>("LabelAdded")->text().startsWith(QStringLiteral("Добавил: ") + sender + ", "));
}

// The server gone between two reads: the detail still shows the row's own report and says why the rest is
// missing; the history says the same and opens nothing.
TEST_F(AllianceReadsTest, ALostConnectionIsSaidWithTheServersMessage)
{
    // The member's session is ended by the server and the login may no longer log in: the window notices the
    // lost session, its next reads try to connect again and fail with the server's reason.
    const std::string vera = server.createLogin("vera", "vera-pw-77", server.name() + "_reader");
    connectToServer(server.tcpAddress(vera) + " password=vera-pw-77");
    runQuery(3);
    {
        storage::ServerConnection owner = server.connect();
        owner.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = $1", {vera});
        owner.execScript("ALTER ROLE " + owner.quotedIdentifier(vera) + " NOLOGIN");
    }
    QElapsedTimer waited;
    waited.start();
    while (window->allianceLink().state() != AllianceLink::State::Lost && waited.elapsed() < 5000)
        QTest::qWait(20);
    ASSERT_EQ(window->allianceLink().state(), AllianceLink::State::Lost);
    pressRowButton("poletablizi", 0, ReportTableModel::kButtons, "CmdStatistika");
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.shown.back().text.startsWith(QStringLiteral("Нет связи с архивом альянса: ")))
        << prompter.shown.back().text.toStdString();
    EXPECT_EQ(find<QLabel>("LabelCoordinates")->text(), QStringLiteral("[1:150:5]"));
    EXPECT_FALSE(find<QGroupBox>("FrameFleet")->isVisibleTo(window.get()));
    EXPECT_FALSE(find<QLabel>("LabelAdded")->isVisibleTo(window.get()));

    prompter.shown.clear();
    QTest::mouseClick(find<QPushButton>("historyButton"), Qt::LeftButton);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.shown.back().text.startsWith(QStringLiteral("Нет связи с архивом альянса: ")))
        << prompter.shown.back().text.toStdString();
    EXPECT_TRUE(window->historyWindow() == nullptr || !window->historyWindow()->isVisible());
}

} // namespace
} // namespace talvir::ui
