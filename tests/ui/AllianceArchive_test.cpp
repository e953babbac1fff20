// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the alliance archive, against the test run's PostgreSQL server: "Файл" > "Архив
// альянса…", connecting and disconnecting as the user does, the window's title, status line and menu while
// connected, the address remembered without its password, the reconnection at start with the password
// dialog, a server that never answers, and a universe removed while connected; while connected, the saves,
// the marks, the clean-up and the push of the local archive go to the server with the rights of the login.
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
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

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

// A member's, a reader's or an admin's login of an archive made as server-init makes it, over TCP.
class AllianceWritesTest : public AllianceArchiveTest
{
  protected:
    void SetUp() override
    {
        AllianceArchiveTest::SetUp();
        storage::ServerConnection owner = server.connect();
        ASSERT_EQ(storage::initialiseServerArchive(owner).outcome, storage::ServerInit::Created);
    }
    std::string login(const std::string& role)
    {
        const std::string name = server.createLogin("login_" + role, "pw-" + role, server.name() + "_" + role);
        return server.tcpAddress(name) + " password=pw-" + role;
    }
    std::int64_t onServer(const std::string& sql, const storage::Bindings& values = {})
    {
        storage::ServerConnection owner = server.connect();
        return owner.exec(sql, values).integer(0, 0);
    }
    std::int64_t locally(const char* sql)
    {
        auto local = storage::Connection::openExisting(archive.path());
        auto st = local.prepare(sql);
        EXPECT_TRUE(st.step());
        return st.integer(0);
    }
    void startConnected(const std::string& address)
    {
        // Each window of a test connects to its own login; none reconnects to the one before at start.
        openPreferences()->setValue(QStringLiteral("alliance/connected"), false);
        start();
        QTest::mouseClick(find<QPushButton>("selectUniverseButton"), Qt::LeftButton);
        connectTo(address);
        waitConnected();
        find<QWidget>("AllianceDialog")->close();
        prompter.shown.clear();
    }
    // "Добавление" > "Добавить доклады", the page pasted and parsed as the user does.
    void pasteAndParse(const std::string& page)
    {
        find<QAction>("NewDoc")->trigger();
        clipboard.content = QString::fromStdString(page);
        QTest::mouseClick(find<QPushButton>("PasteButton"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>("ParseButton"), Qt::LeftButton);
        prompter.shown.clear();
    }
    void click(const char* name)
    {
        auto* button = find<QPushButton>(name);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString lastShown() { return prompter.shown.empty() ? QString() : prompter.shown.back().text; }
    QString boxText() { return find<QPlainTextEdit>("RichTextBox1")->toPlainText(); }

    static std::string report(const std::string& planet, int system, const std::string& player)
    {
        return "Сырьё на " + planet + " [1:" + std::to_string(system) + ":5] (Игрок '" + player +
               "') на 05-06 14:03:21\r\nметалла: 1000 кристалла: 200 дейтерия: 30 энергии: 4\r\n"
               "Шанс на защиту от шпионажа: 0 %\r\n";
    }
    static std::string twoReports() { return report("Альфа", 101, "Вася") + report("Бета", 102, "Петя"); }
};

TEST_F(AllianceWritesTest, MemberSavesToTheServerOnlyAndTheSamePageAgainCountsTheKnownOnes)
{
    startConnected(login("member"));
    pasteAndParse(twoReports());
    EXPECT_TRUE(find<QPushButton>("LocalSaveButton")->isVisible());
    click("SaveButton");
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 2 ]"));
    EXPECT_EQ(onServer("SELECT count(*) FROM planet WHERE Uni = 3"), 2);
    EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 1); // the fixture's own report only
    EXPECT_TRUE(boxText().isEmpty());

    pasteAndParse(twoReports());
    click("SaveButton");
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 0 ]\nУже были в базе: 2"));
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 2);

    // Disconnected, the same button saves locally again and the local-save button goes.
    find<QAction>("allianceArchive")->trigger();
    QTest::mouseClick(find<QPushButton>("disconnectServer"), Qt::LeftButton);
    EXPECT_FALSE(find<QPushButton>("LocalSaveButton")->isVisibleTo(window.get()));
    pasteAndParse(twoReports());
    click("SaveButton");
    EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 3);
}

TEST_F(AllianceWritesTest, SaveWaitingForTheServerLeavesTheWindowRunningWithTheButtonsDisabled)
{
    startConnected(login("member"));
    pasteAndParse(twoReports());
    // The owner holds the table: the save waits on the server while the window goes on.
    storage::ServerConnection owner = server.connect();
    owner.exec("BEGIN");
    owner.exec("LOCK TABLE planet IN EXCLUSIVE MODE");
    bool sawWaiting = false;
    QTimer::singleShot(300, [&] {
        sawWaiting = !find<QPushButton>("SaveButton")->isEnabled() && !find<QPushButton>("ParseButton")->isEnabled() &&
                     QApplication::overrideCursor() != nullptr;
        owner.exec("COMMIT");
    });
    click("SaveButton");
    EXPECT_TRUE(sawWaiting);
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 2 ]"));
    EXPECT_TRUE(find<QPushButton>("SaveButton")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 2);
}

TEST_F(AllianceWritesTest, ReaderIsRefusedTheSaveAndKeepsTheBatchForTheLocalArchive)
{
    startConnected(login("reader"));
    pasteAndParse(twoReports());
    const QString parsed = boxText();
    click("SaveButton");
    EXPECT_EQ(lastShown(), QStringLiteral("Нет прав на это действие в архиве альянса."));
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 0);
    EXPECT_EQ(boxText(), parsed);

    click("LocalSaveButton");
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 2 ]"));
    EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 3);
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 0);
}

TEST_F(AllianceWritesTest, SaveWithTheServerOutOfReachKeepsTheBatchAndTheArchiveAndWorksOnceItIsBack)
{
    const std::string name = server.createLogin("anna", "pw-member", server.name() + "_member");
    test::TcpRelay relay(std::stoi(test::testServer().port));
    startConnected("host=127.0.0.1 port=" + std::to_string(relay.port()) + " dbname=" + server.name() +
                   " user=" + name + " password=pw-member");
    pasteAndParse(twoReports());
    const QString parsed = boxText();
    relay.down(); // the connection cut, and no new one gets through
    click("SaveButton");
    EXPECT_TRUE(lastShown().startsWith(QStringLiteral("Нет связи с архивом альянса: "))) << lastShown().toStdString();
    EXPECT_FALSE(lastShown().contains(QStringLiteral("pw-member")));
    EXPECT_EQ(boxText(), parsed);
    EXPECT_EQ(find<QLabel>("IntakeStatus")->text(), QStringLiteral("Доклады не сохранены"));
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 0);
    // The alliance archive stays the one in use, said to be out of reach; nothing went to the local one.
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Lost);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" — нет связи"))) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->session().server);
    EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 1);

    // The same batch again once the server is back: connected again before the save, stored there.
    relay.up();
    click("SaveButton");
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 2 ]"));
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Connected);
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("нет связи")));
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 2);

    // Out of reach again, the user keeps the batch in the local archive for a later push.
    pasteAndParse(twoReports());
    relay.down();
    click("SaveButton");
    EXPECT_TRUE(lastShown().startsWith(QStringLiteral("Нет связи с архивом альянса: "))) << lastShown().toStdString();
    click("LocalSaveButton");
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 2 ]"));
    EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 3);
}

TEST_F(AllianceWritesTest, SessionEndedByTheServerIsSaidAtOnceAndTheNextCallConnectsAgain)
{
    const std::string anna = server.createLogin("anna", "Pw-ty-ped", server.name() + "_member");
    {
        storage::ServerConnection owner = server.connect();
        storage::ServerReportStore(owner).saveBatch(
            {test::makeReport(3, "Вася", "10.08.2026 11:00:00"), test::makeReport(3, "Петя", "10.08.2026 12:00:00")});
    }
    LogCapture log;
    openPreferences()->setValue(QStringLiteral("alliance/connected"), false);
    start();
    // The password typed in the dialog is the only one there is: the reconnection takes it from memory.
    connectTo(server.tcpAddress(anna));
    auto* question = find<QLabel>("questionText");
    ASSERT_TRUE(eventually([&] { return question->isVisible(); }, 12000));
    QTest::keyClicks(find<QLineEdit>("passwordBox"), QStringLiteral("Pw-ty-ped"));
    QTest::keyClick(find<QLineEdit>("passwordBox"), Qt::Key_Return);
    waitConnected();
    runQuery("2");
    const QString name = QStringLiteral("Архив альянса: ") + named("127.0.0.1", server.name(), anna);
    const int first = window->session().server->serverProcessId();

    // Idle and connected: no alarm, the same session serves the next run.
    QTest::qWait(1000);
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Connected);
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("Label5")->text(), QStringLiteral("2"));
    EXPECT_EQ(window->session().server->serverProcessId(), first);

    const auto terminate = [&] {
        onServer("SELECT count(*) FROM (SELECT pg_terminate_backend($1::int)) AS t",
                 {std::int64_t{window->session().server->serverProcessId()}});
        return eventually([&] { return window->allianceLink().state() == AllianceLink::State::Lost; }, 5000);
    };
    // Ended while no call runs: said at once, without a call and without a message box.
    ASSERT_TRUE(terminate());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия — ") + name + QStringLiteral(" — нет связи"));
    EXPECT_EQ(find<QLabel>("serverStatus")->text(), name + QStringLiteral(" — нет связи"));
    EXPECT_TRUE(find("serverStatus")->isVisible());
    EXPECT_EQ(state(), QStringLiteral("Нет связи: terminating connection due to administrator command"));
    EXPECT_TRUE(find<QPushButton>("connectServer")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("disconnectServer")->isEnabled());
    EXPECT_TRUE(window->session().server);
    EXPECT_TRUE(prompter.shown.empty());

    // "Выполнить" connects again first, with no question, and lists the server's reports.
    QTest::mouseClick(find<QPushButton>("cmd"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>("Label5")->text(), QStringLiteral("2"));
    EXPECT_TRUE(find("Frame6")->isVisibleTo(window.get()));
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Connected);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Талвирия — ") + name);
    EXPECT_EQ(find<QLabel>("serverStatus")->text(), name);
    EXPECT_NE(window->session().server->serverProcessId(), first);
    EXPECT_FALSE(question->isVisible());

    // Ended again; "Подключиться" in the dialog connects again at once.
    ASSERT_TRUE(terminate());
    QTest::mouseClick(find<QPushButton>("connectServer"), Qt::LeftButton);
    EXPECT_EQ(window->allianceLink().state(), AllianceLink::State::Connected);
    EXPECT_EQ(state(), QStringLiteral("Подключено: ") + named("127.0.0.1", server.name(), anna));
    EXPECT_FALSE(find<QPushButton>("connectServer")->isEnabled());
    EXPECT_FALSE(question->isVisible());
    EXPECT_TRUE(prompter.shown.empty());

    // Each loss is one line on standard error, without the password.
    ASSERT_EQ(log.lines.size(), 2) << log.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("talvir: Нет связи с архивом альянса: ")));
    QStringList said = log.lines;
    said << window->windowTitle() << state();
    for (const QString& text : said)
        EXPECT_FALSE(text.contains(QStringLiteral("Pw-ty-ped"))) << text.toStdString();
}

TEST_F(AllianceWritesTest, MarksAreTheServersAndAReaderGetsTheDefaultWithoutAWrite)
{
    {
        startConnected(login("reader"));
        window->openMarkDialog(QStringLiteral("Вася"));
        auto* list = find<QComboBox>("markList");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->itemText(0), QStringLiteral("--"));
        EXPECT_EQ(onServer("SELECT count(*) FROM metka"), 0);
        QTest::mouseClick(find<QPushButton>("chooseButton"), Qt::LeftButton);
        EXPECT_EQ(lastShown(), QStringLiteral("Нет прав на это действие в архиве альянса."));
        EXPECT_EQ(onServer("SELECT count(*) FROM metka"), 0);
        quit();
    }
    startConnected(login("member"));
    window->openMarkDialog(QStringLiteral("Вася"));
    find<QAction>("InsertMetka")->trigger();
    QTest::keyClicks(find<QLineEdit>("newMarkBox"), QStringLiteral("farm"));
    QTest::mouseClick(find<QPushButton>("addButton"), Qt::LeftButton);
    EXPECT_EQ(lastShown(), QStringLiteral("Новая метка добавлена."));
    EXPECT_EQ(onServer("SELECT count(*) FROM metka WHERE Nic = $1 AND Metka = $2 AND Uni = $3",
                       {std::string("Вася"), std::string("farm"), std::int64_t{3}}),
              1);
    EXPECT_EQ(locally("SELECT COUNT(*) FROM metka WHERE Metka <> '--'"), 0);
}

TEST_F(AllianceWritesTest, CleanupOnTheServerIsRefusedToAMemberAndDoneForAnAdmin)
{
    struct Case
    {
        std::string role;
        QString question, done;
        std::int64_t left;
    };
    const Case cases[] = {
        {"member", QString(), QStringLiteral("Нет прав на это действие в архиве альянса."), 2},
        {"admin", QStringLiteral("Будет удалено докладов: 2 (вселенная 3)."), QStringLiteral("Удалено докладов: 2."),
         0},
    };
    {
        storage::ServerConnection owner = server.connect();
        storage::ServerReportStore(owner).saveBatch(
            {test::makeReport(3, "Вася", "10.08.2026 11:00:00"), test::makeReport(3, "Петя", "10.08.2026 12:00:00")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        startConnected(login(c.role));
        auto* mode = find<QComboBox>("cleanupMode");
        mode->setCurrentIndex(mode->findText(QStringLiteral("Все")));
        prompter.answers = {Answer::Ok};
        QTest::mouseClick(find<QPushButton>("cleanupButton"), Qt::LeftButton);
        ASSERT_FALSE(prompter.shown.empty());
        if (!c.question.isEmpty())
            EXPECT_TRUE(prompter.shown.front().text.contains(c.question)) << prompter.shown.front().text.toStdString();
        EXPECT_TRUE(lastShown().contains(c.done)) << lastShown().toStdString();
        EXPECT_EQ(onServer("SELECT count(*) FROM planet"), c.left);
        EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 1);
        quit();
    }
}

TEST_F(AllianceWritesTest, PushIsUnavailableDisconnectedAndOtmenaStopsAfterTheBatchBeingSent)
{
    start();
    auto* push = find<QAction>("pushReports");
    EXPECT_FALSE(push->isEnabled());
    EXPECT_FALSE(push->toolTip().isEmpty());
    quit();
    std::vector<intake::ReportRecord> many;
    for (int i = 0; i < 2499; ++i)
        many.push_back(test::makeReport(4, "игрок" + std::to_string(i), "10.08.2026 11:00:00"));
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i][intake::Field::SolarsystemID] = std::to_string(1 + i % 499);
        many[i][intake::Field::PlanetID] = std::to_string(1 + i / 499);
    }
    storage::ReportStore(archive.path()).saveBatch(many);

    startConnected(login("member"));
    push = find<QAction>("pushReports");
    ASSERT_TRUE(push->isEnabled());
    // The owner holds the table while "Отмена" is pressed: the first batch waits for it, commits after it.
    storage::ServerConnection owner = server.connect();
    owner.exec("BEGIN");
    owner.exec("LOCK TABLE planet IN EXCLUSIVE MODE");
    QTimer::singleShot(300, [&] {
        auto* progress = window->findChild<QProgressDialog*>("pushProgress");
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(progress->isVisible());
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        owner.exec("COMMIT");
    });
    push->trigger();
    EXPECT_EQ(lastShown(), QStringLiteral("Отправка остановлена.\n\nНовые докдады добавлены [ 1000 ]"));
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 1000);

    // A second push sends the rest, the batch already there counted as known.
    push->trigger();
    EXPECT_EQ(lastShown(), QStringLiteral("Новые докдады добавлены [ 1500 ]\nУже были в базе: 1000"))
        << lastShown().toStdString();
    EXPECT_EQ(onServer("SELECT count(*) FROM planet"), 2500);
    EXPECT_EQ(locally("SELECT COUNT(*) FROM planet"), 2500);
}

} // namespace
} // namespace talvir::ui
