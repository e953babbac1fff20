// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the alliance archive, against the test run's PostgreSQL server: "Файл" > "Архив
// альянса…", connecting and disconnecting as the user does, the window's title, status line and menu while
// connected, the address remembered without its password, the reconnection at start with the password
// dialog, a server that never answers, and a universe removed while connected.
#include "storage/Connection.h"
#include "storage/ReportFixture.h"
#include "storage/ReportStore.h"
#include "storage/ServerConnection.h"
#include "storage/ServerReportStore.h"
#include "storage/ServerSchema.h"
#include "storage/UniverseStore.h"
#include "support/ServerDatabase.h"
#include "support/TcpRelay.h"
#include "support/TempDatabase.h"
#include "ui/AllianceLink.h"
#include "ui/FakePorts.h"
#include "ui/LogCapture.h"
#include "ui/MainWindow.h"
#include "ui/Preferences.h"

#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace talvir::ui {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakePrompter;
using testing::LogCapture;

class AllianceArchiveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // No password from the environment or a file of this computer: the server's question reaches the window.
        qunsetenv("PGPASSWORD");
        qputenv("PGPASSFILE", QFile::encodeName(QString::fromStdString((archive.directory() / "none").string())));
        storage::UniverseStore(archive.path())
            .insertUniverse({"3", "1", "6", "4", "2", "0"}, {{"1", "150", "7", "Родина"}});
        storage::ReportStore(archive.path()).saveBatch({test::makeReport(3, "сосед", "10.08.2026 11:00:00")});
    }
    void start()
    {
        prompter.shown.clear();
        window = std::make_unique<MainWindow>(archive.path(), Ports{prompter, clipboard, clock});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void quit()
    {
        find<QAction>("Exit")->trigger();
        ASSERT_FALSE(window->isVisible());
        window.reset();
    }
    template <class T = QWidget> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // "Файл" > "Архив альянса…", the address typed over what is in the box, "Подключиться".
    void connectTo(const std::string& address)
    {
        auto* item = find<QAction>("allianceArchive");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        auto* box = find<QLineEdit>("serverAddress");
        ASSERT_TRUE(box->isVisible());
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(address));
        QTest::mouseClick(find<QPushButton>("connectServer"), Qt::LeftButton);
    }
    // Lets the window run until `done` holds, at most `ms` milliseconds; whether it came to hold.
    template <class Condition> static bool eventually(Condition done, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    void waitConnected()
    {
        ASSERT_TRUE(eventually([&] { return window->allianceLink().state() == AllianceLink::State::Connected; }, 12000))
            << state().toStdString();
    }
    // The report list shows a result: the universe selected, "Выполнить" pressed; `count` reports found (the
    // local archive holds one).
    void runQuery(const char* count = "1")
    {
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
        ASSERT_TRUE(find("Frame6")->isVisibleTo(window.get()));
        ASSERT_EQ(find<QLabel>("Label5")->text(), QString::fromLatin1(count));
    }
    void runLocalQuery() { runQuery("1"); }
    QString state() { return find<QLabel>("serverState")->text(); }
    static QString named(const std::string& host, const std::string& database, const std::string& login)
    {
        return QString::fromStdString(host + "/" + database + " (" + login + ")");
    }
    QString preferencesText()
    {
        openPreferences()->sync();
        QFile file(openPreferences()->fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    test::TempDatabase archive;
    test::ServerDatabase server;
    FakePrompter prompter;
    FakeClipboard clipboard;
    FakeClock clock;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AllianceArchiveTest, ConnectedWindowSaysSoAndDisconnectingGivesTheLocalArchiveBack)
{
    start();
    runLocalQuery();
    connectTo(server.address());
    waitConnected();

    const QString name = named(test::testServer().socketDir, server.name(), test::testServer().superuser);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия — Архив альянса: ") + name);
    EXPECT_TRUE(find("serverStatus")->isVisible());
    EXPECT_EQ(find<QLabel>("serverStatus")->text(), QStringLiteral("Архив альянса: ") + name);
    EXPECT_EQ(state(), QStringLiteral("Подключено: ") + name);
    EXPECT_FALSE(find<QPushButton>("connectServer")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("disconnectServer")->isEnabled());
    EXPECT_TRUE(window->session().server && window->session().server->isOpen());
    // The result read from the local archive is gone with the list.
    EXPECT_FALSE(find("Frame6")->isVisibleTo(window.get()));
    EXPECT_EQ(find<QLabel>("Label5")->text(), QStringLiteral("0"));
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    struct Item
    {
        const char* name;
        const char* tooltip;
    };
    const Item items[] = {
        {"compactdb", "Пока подключён архив альянса, сжатие недоступно: оно только для локального файла, а сервер "
                      "обслуживает его администратор."},
        {"dedupeReports", "Пока подключён архив альянса, удалять повторы не нужно: его ключ с самого начала не "
                          "пускает повторы докладов."},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(find<QAction>(item.name)->isEnabled());
        EXPECT_EQ(find<QAction>(item.name)->toolTip(), QString::fromUtf8(item.tooltip));
    }

    // While connected the list is of the alliance archive's reports: two members' scans there, one here.
    {
        storage::ServerConnection setUp = storage::ServerConnection::connect(server.address());
        storage::initialiseServerArchive(setUp);
        storage::ServerReportStore(setUp).saveBatch({test::makeReport(3, "союзник", "10.08.2026 12:00:00"),
                                                     test::makeReport(3, "враг", "10.08.2026 13:00:00")});
    }
    runQuery("2");
    EXPECT_NE(find<QWidget>("Frame6")->findChild<QAbstractItemView*>(), nullptr);
    QTest::mouseClick(find<QPushButton>("disconnectServer"), Qt::LeftButton);
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Disconnected);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия"));
    EXPECT_FALSE(find("serverStatus")->isVisible());
    EXPECT_EQ(state(), QStringLiteral("Не подключено: доклады и метки — в локальном архиве."));
    EXPECT_FALSE(window->session().server);
    EXPECT_FALSE(find("Frame6")->isVisibleTo(window.get()));
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        EXPECT_TRUE(find<QAction>(item.name)->isEnabled());
        EXPECT_EQ(find<QAction>(item.name)->toolTip(), find<QAction>(item.name)->text());
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AllianceArchiveTest, AddressIsRememberedWithoutItsPasswordAndTheStartAsksForIt)
{
    const std::string anna = server.createLogin("anna", "Parol-s3cret");
    const std::string withPassword = server.tcpAddress(anna) + " password=Parol-s3cret";
    const QString name = named("127.0.0.1", server.name(), anna);
    LogCapture log;
    start();
    connectTo(withPassword);
    EXPECT_FALSE(find<QLineEdit>("serverAddress")->text().contains(QStringLiteral("s3cret")));
    waitConnected();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия — Архив альянса: ") + name);
    quit();
    EXPECT_FALSE(preferencesText().isEmpty());
    EXPECT_FALSE(preferencesText().contains(QStringLiteral("s3cret")));

    // The next start connects again to the remembered address, which has no password: the server asks.
    start();
    auto* question = find<QLabel>("questionText");
    ASSERT_TRUE(eventually([&] { return question->isVisible(); }, 12000));
    EXPECT_EQ(question->text(), QStringLiteral("Пароль для архива альянса ") + name + QStringLiteral(":"));
    EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
    auto* box = find<QLineEdit>("passwordBox");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    QTest::keyClicks(box, QStringLiteral("Parol-s3cret"));
    QTest::keyClick(box, Qt::Key_Return);
    waitConnected();
    EXPECT_FALSE(question->isVisible());
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия — Архив альянса: ") + name);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    // Kept for the run: connecting again to that address asks no more.
    find<QAction>("allianceArchive")->trigger();
    QTest::mouseClick(find<QPushButton>("disconnectServer"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("connectServer"), Qt::LeftButton);
    waitConnected();
    EXPECT_FALSE(question->isVisible());

    for (const QString& text : {window->windowTitle(), find<QLabel>("serverStatus")->text(), state(),
                                find<QLineEdit>("serverAddress")->text(), preferencesText()})
        EXPECT_FALSE(text.contains(QStringLiteral("s3cret"))) << text.toStdString();
    QStringList said = log.lines;
    for (const QString& text : prompter.texts())
        said << text;
    for (const QString& text : said)
        EXPECT_FALSE(text.contains(QStringLiteral("s3cret"))) << text.toStdString();
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AllianceArchiveTest, PasswordRefusedOrNotGivenLeavesTheWindowDisconnectedAndSaysWhy)
{
    const std::string anna = server.createLogin("anna", "s3cret");
    struct Case
    {
        const char* name;
        const char* typed; // nullptr: "Отмена"
        const char* reason;
    };
    const Case cases[] = {
        {"cancelled", nullptr, "Нет связи с архивом альянса: сервер просит пароль, а он не задан"},
        {"wrong", "ne-tot", "Нет связи с архивом альянса: "},
    };
    start();
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        connectTo(server.tcpAddress(anna));
        auto* question = find<QLabel>("questionText");
        ASSERT_TRUE(eventually([&] { return question->isVisible(); }, 12000));
        if (c.typed) {
            QTest::keyClicks(find<QLineEdit>("passwordBox"), QString::fromUtf8(c.typed));
            QTest::mouseClick(find<QPushButton>("passwordOk"), Qt::LeftButton);
        } else {
            QTest::mouseClick(find<QPushButton>("passwordCancel"), Qt::LeftButton);
        }
        ASSERT_TRUE(eventually([&] { return prompter.shown.size() == std::size_t{1}; }, 12000));
        EXPECT_TRUE(prompter.shown[0].text.startsWith(QString::fromUtf8(c.reason)))
            << prompter.shown[0].text.toStdString();
        EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Предупреждение"));
        EXPECT_EQ(state(), prompter.shown[0].text);
        EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Disconnected);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия"));
        EXPECT_TRUE(find<QPushButton>("connectServer")->isEnabled());
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        if (c.typed) {
            EXPECT_FALSE(prompter.shown[0].text.contains(QString::fromUtf8(c.typed)));
        }
    }
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("talvir: Нет связи с архивом альянса: ")));
    EXPECT_FALSE(log.lines[1].contains(QStringLiteral("ne-tot")));
}

TEST_F(AllianceArchiveTest, ServerThatNeverAnswersEndsWithinTheLimitAndTheWindowStaysUsable)
{
    test::TcpRelay relay(std::stoi(test::testServer().port));
    relay.silence();
    const std::string address = "host=127.0.0.1 port=" + std::to_string(relay.port()) + " dbname=" + server.name() +
                                " user=" + server.createLogin("anna", "s3cret");
    start();
    QElapsedTimer elapsed;
    elapsed.start();
    connectTo(address);
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Connecting);
    EXPECT_EQ(state(), QStringLiteral("Подключение…"));
    EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(find<QPushButton>("disconnectServer")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("connectServer")->isEnabled());
    // Meanwhile the window answers: the user goes to the report list.
    QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
    EXPECT_EQ(window->findChild<QTabWidget*>("SSTab1")->currentIndex(), 0);
    EXPECT_LT(elapsed.elapsed(), 2000);

    ASSERT_TRUE(eventually([&] { return prompter.shown.size() == std::size_t{1}; }, 13000));
    EXPECT_LT(elapsed.elapsed(), 12500);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Нет связи с архивом альянса: ")));
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Disconnected);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(find<QPushButton>("connectServer")->isEnabled());
}

TEST_F(AllianceArchiveTest, DisconnectingGivesUpAnAttemptThatHangsAndItsLateEndChangesNothing)
{
    test::TcpRelay relay(std::stoi(test::testServer().port));
    relay.silence();
    start();
    connectTo("host=127.0.0.1 port=" + std::to_string(relay.port()) + " dbname=" + server.name());
    ASSERT_EQ(window->allianceLink().state(), AllianceLink::State::Connecting);
    QTest::mouseClick(find<QPushButton>("disconnectServer"), Qt::LeftButton);
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Disconnected);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(state(), QStringLiteral("Не подключено: доклады и метки — в локальном архиве."));

    // Another address at once; the attempt given up ends later, unheard.
    connectTo(server.address());
    waitConnected();
    QTest::qWait(11000);
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Connected);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Талвирия — Архив альянса: ") +
                  named(test::testServer().socketDir, server.name(), test::testServer().superuser));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AllianceArchiveTest, AddressGivenAtStartWinsOverTheRememberedOne)
{
    test::TcpRelay relay(std::stoi(test::testServer().port));
    relay.silence();
    const QString silent =
        QStringLiteral("postgresql://127.0.0.1:%1/%2").arg(relay.port()).arg(QString::fromStdString(server.name()));
    openPreferences()->setValue(QStringLiteral("alliance/address"), silent);
    openPreferences()->setValue(QStringLiteral("alliance/connected"), true);
    start();
    ASSERT_EQ(window->allianceLink().state(), AllianceLink::State::Connecting);
    ASSERT_EQ(window->allianceLink().address(), silent);

    window->connectAlliance(QString::fromStdString(server.address()));
    ASSERT_TRUE(eventually([&] { return window->allianceLink().state() == AllianceLink::State::Connected; }, 5000));
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Талвирия — Архив альянса: ") +
                  named(test::testServer().socketDir, server.name(), test::testServer().superuser));
    const QString remembered = openPreferences()->value(QStringLiteral("alliance/address")).toString();
    EXPECT_TRUE(remembered.contains(QString::fromStdString(test::testServer().socketDir))) << remembered.toStdString();
    EXPECT_FALSE(remembered.contains(QString::number(relay.port()))) << remembered.toStdString();
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(AllianceArchiveTest, UniverseRemovedWhileConnectedLeavesTheLocalReportsAndSaysSo)
{
    start();
    connectTo(server.address());
    waitConnected();
    find<QAction>("DeleteUni")->trigger();
    prompter.answers = {Answer::Ok};
    QTest::mouseClick(find<QPushButton>("deleteUniverseButton"), Qt::LeftButton);
    ASSERT_GE(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Удалить 3 Вселенную?\nИз локального архива удалятся только "
                                                     "вселенная и её свои планеты; архив альянса не изменится."));
    EXPECT_EQ(prompter.shown[1].text, QStringLiteral("Вселенная удалена"));
    EXPECT_TRUE(storage::UniverseStore(archive.path()).loadUniverses().empty());
    EXPECT_TRUE(storage::UniverseStore(archive.path()).loadOwnPlanets(3).empty());
    auto local = storage::Connection::openExisting(archive.path());
    auto reports = local.prepare("SELECT COUNT(*) FROM planet WHERE Uni = 3");
    ASSERT_TRUE(reports.step());
    EXPECT_EQ(reports.integer(0), 1);
}

} // namespace
} // namespace talvir::ui
