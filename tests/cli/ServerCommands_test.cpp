// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that save, mark and clear with --server, and push, run as members run them: the built
// talvir-cli on a local archive (the universes) and a database of its own on the test run's server. The
// logins' passwords are in their addresses, and no output may show one.
#include "intake/ReportRecord.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"
#include "storage/ServerConnection.h"
#include "storage/ServerReportStore.h"
#include "storage/ServerSchema.h"
#include "support/CliRun.h"
#include "support/ServerDatabase.h"
#include "support/TcpRelay.h"
#include "support/TempDatabase.h"

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using talvir::intake::Field;
using talvir::intake::ReportRecord;
using talvir::storage::ReportStore;
using talvir::storage::ServerConnection;
using talvir::test::CliRun;
using talvir::test::runCli;
using talvir::test::ServerDatabase;
using talvir::test::TcpRelay;
using talvir::test::TempDatabase;
using talvir::test::testServer;

const char* const kClock = "2026-01-02 10:00:00";
const std::string kNoRights = "Нет прав на это действие в архиве альянса.\n";

std::string samplePage()
{
    std::ifstream in(std::string(TALVIR_TEST_DATA) + "/sample-page.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A database with the alliance archive, its owner's connection, and member logins with passwords.
struct Alliance
{
    ServerDatabase db;
    ServerConnection owner = db.connect();
    Alliance() { talvir::storage::initialiseServerArchive(owner); }
    // The address of a new login of `role`, its password in the address.
    std::string login(const std::string& role, const std::string& password)
    {
        const std::string name = db.createLogin(role + "_cli", password, db.name() + "_" + role);
        return db.tcpAddress(name) + " password=" + password;
    }
    std::int64_t count(const std::string& sql) { return owner.exec(sql).integer(0, 0); }
};

// Neither stream of `run` shows `secret`.
void expectHidden(const CliRun& run, const std::string& secret)
{
    EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
}

// A TCP port on 127.0.0.1 that nothing listens on (taken from the system, then given back).
int unusedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        ADD_FAILURE() << "no free port";
    close(fd);
    return ntohs(address.sin_port);
}

ReportRecord report(int i)
{
    ReportRecord r;
    for (auto& field : r.fields)
        field = "0";
    char date[32];
    std::snprintf(date, sizeof date, "2026-01-01 %02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60);
    r[Field::GalaxyID] = "1";
    r[Field::SolarsystemID] = std::to_string(1 + i / 15);
    r[Field::PlanetID] = std::to_string(1 + i % 15);
    r[Field::date] = date;
    r[Field::nic] = "Игрок" + std::to_string(i % 40);
    r[Field::aliance] = "--";
    r[Field::metka] = "--";
    r[Field::PlanetName] = "Колония";
    r[Field::Uni] = "3";
    return r;
}

// Reports 0 .. count-1 of universe 3 stored in `local` in that order; the reports.
std::vector<ReportRecord> storedReports(const TempDatabase& local, int count)
{
    std::vector<ReportRecord> reports;
    for (int i = 0; i < count; ++i)
        reports.push_back(report(i));
    ReportStore(local.path()).saveBatch(reports);
    return reports;
}

TEST(ServerCommands, ImportAndMarkWorkOnTheServerAndNeverWriteTheLocalArchive)
{
    Alliance alliance;
    const std::string anna = alliance.login("member", "anna-pw-4711");
    TempDatabase local;
    const std::string before = local.readRaw();

    const CliRun first = runCli(
        {"import", "--db", local.path().string(), "--uni", "3", "--now", kClock, "--server", anna}, samplePage());
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "Новые докдады добавлены [ 4 ]\n");
    const CliRun again = runCli(
        {"import", "--db", local.path().string(), "--uni", "3", "--now", kClock, "--server", anna}, samplePage());
    EXPECT_EQ(again.out, "Новые докдады добавлены [ 0 ]\nУже были в базе: 4\n");
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet WHERE Uni = 3"), 4);

    const std::string player(alliance.owner.exec("SELECT nic FROM planet ORDER BY ID LIMIT 1").text(0, 0));
    const CliRun set = runCli(
        {"mark", "--db", local.path().string(), "--uni", "3", "--player", player, "--set", "фарм", "--server", anna});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.out, "Новая метка добавлена.\n");
    const CliRun list = runCli({"mark", "--db", local.path().string(), "--uni", "3", "--list", "--server", anna});
    EXPECT_EQ(list.out, "фарм\n--\n");
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet WHERE metka = 'фарм'"),
              alliance.count("SELECT count(*) FROM planet WHERE nic = (SELECT nic FROM planet ORDER BY ID LIMIT 1)"));

    EXPECT_EQ(local.readRaw(), before); // no report, no mark went into the local file
    for (const CliRun* run : {&first, &again, &set, &list})
        expectHidden(*run, "anna-pw-4711");
}

TEST(ServerCommands, AReaderIsRefusedSavesAndMarksAndAMemberTheCleanUp)
{
    Alliance alliance;
    const std::string reader = alliance.login("reader", "reader-pw-1");
    const std::string member = alliance.login("member", "member-pw-2");
    TempDatabase local;
    const std::string db = local.path().string();

    const CliRun save = runCli({"import", "--db", db, "--uni", "3", "--now", kClock, "--server", reader}, samplePage());
    EXPECT_EQ(save.code, 1);
    EXPECT_NE(save.err.find("\n" + kNoRights), std::string::npos) << save.err; // after the parse log
    EXPECT_EQ(save.out, "");
    const CliRun list = runCli({"mark", "--db", db, "--uni", "3", "--list", "--server", reader});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, "--\n");
    const CliRun mark =
        runCli({"mark", "--db", db, "--uni", "3", "--player", "Вася", "--set", "фарм", "--server", reader});
    EXPECT_EQ(mark.code, 1);
    EXPECT_EQ(mark.err, kNoRights);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM metka"), 0);

    ASSERT_EQ(runCli({"import", "--db", db, "--uni", "3", "--now", kClock, "--server", member}, samplePage()).code, 0);
    const CliRun ask = runCli({"clean", "--db", db, "--uni", "3", "--now", kClock, "--server", member});
    EXPECT_EQ(ask.code, 0) << ask.err;
    EXPECT_EQ(ask.out, "Вы действительно хотите удалить все доклады?\nБудет удалено докладов: 4 (вселенная 3).\n");
    const CliRun clean = runCli({"clean", "--db", db, "--uni", "3", "--yes", "--now", kClock, "--server", member});
    EXPECT_EQ(clean.code, 1);
    EXPECT_TRUE(clean.err.starts_with(kNoRights)) << clean.err;
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 4);
    for (const CliRun* run : {&save, &list, &mark, &ask, &clean}) {
        expectHidden(*run, "reader-pw-1");
        expectHidden(*run, "member-pw-2");
    }
}

TEST(ServerCommands, DedupeAndCompactRefuseTheServer)
{
    TempDatabase local;
    const std::string before = local.readRaw();
    const struct
    {
        std::vector<std::string> args;
        const char* refusal;
    } cases[] = {
        {{"dedupe", "--db", local.path().string(), "--yes", "--server", "host=/nowhere dbname=a"},
         "dedupe: работает только с локальным архивом: в архиве альянса уникальный ключ докладов есть с самого "
         "начала, повторов там нет.\n"},
        {{"compact", "--db", local.path().string(), "--server=host=/nowhere dbname=a"},
         "compact: сжимает только локальный архив: обслуживание сервера архива альянса — дело его "
         "администратора.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, c.refusal);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(local.readRaw(), before);
}

TEST(ServerCommands, PushSendsTheLocalArchiveAndCountsWhatTheServerHeld)
{
    Alliance alliance;
    const std::string anna = alliance.login("member", "push-pw-99");
    TempDatabase local;
    const std::vector<ReportRecord> reports = storedReports(local, 2100);
    ReportRecord otherUniverse = report(0);
    otherUniverse[Field::Uni] = "4";
    ReportStore(local.path()).saveBatch({otherUniverse});
    // Another member stored some of them already.
    ServerConnection other = alliance.db.connect();
    talvir::storage::ServerReportStore(other).saveBatch(std::span(reports.begin() + 1500, reports.begin() + 1600));

    const CliRun first = runCli({"push", "--db", local.path().string(), "--server", anna, "--uni", "3"});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "Новые докдады добавлены [ 2000 ]\nУже были в базе: 100\n");
    const CliRun all = runCli({"push", "--db", local.path().string(), "--server", anna});
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(all.out, "Новые докдады добавлены [ 1 ]\nУже были в базе: 2100\n");
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 2101);
    expectHidden(first, "push-pw-99");
    expectHidden(all, "push-pw-99");

    const CliRun usage = runCli({"push", "--db", local.path().string()});
    EXPECT_EQ(usage.code, 2);
}

TEST(ServerCommands, APushThatFailsInABatchCountsTheCommittedBatchesOnly)
{
    Alliance alliance;
    const std::string anna = alliance.login("member", "push-pw-98");
    TempDatabase local;
    storedReports(local, 2500);
    // A report whose player name is not UTF-8 (an archive edited by hand) is refused by the server: the second batch
    // fails whole, the first stays. A report without a planet name cannot take the server's report key: it is left out
    // and counted, and its batch goes on.
    talvir::storage::Connection::openExisting(local.path())
        .exec("UPDATE planet SET nic = CAST(X'C3FF' AS TEXT) WHERE ID = 1500; UPDATE planet SET PlanetName = NULL "
              "WHERE ID = 10");

    const CliRun run = runCli({"push", "--db", local.path().string(), "--server", anna});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Новые докдады добавлены [ 999 ]\n"
                       "Не отправлены (пусто в координатах, названии планеты или дате): 1\n");
    EXPECT_TRUE(run.err.starts_with("Не удалось отправить доклады в архив альянса.\n")) << run.err;
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 999);
    expectHidden(run, "push-pw-98");
}

TEST(ServerCommands, AServerThatIsGoneOrLostMidSaveIsNoConnectionWithoutThePassword)
{
    Alliance alliance;
    const std::string name = alliance.db.createLogin("gone", "gone-pw-31");
    alliance.owner.execScript("GRANT " + alliance.db.name() + "_member TO " + name);
    TempDatabase local;
    const std::string db = local.path().string();

    // Nothing listens on the port: every command says so at once.
    const std::string down =
        "host=127.0.0.1 port=" + std::to_string(unusedPort()) + " dbname=x user=" + name + " password=gone-pw-31";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"import", "--db", db, "--uni", "3", "--now", kClock, "--server", down},
             {"mark", "--db", db, "--uni", "3", "--list", "--server", down},
             {"clean", "--db", db, "--uni", "3", "--server", down},
             {"push", "--db", db, "--server", down},
             {"detail", "--db", db, "--uni", "3", "--id", "1", "--own", "1:1:1", "--filled", "--server", down},
             {"history", "--db", db, "--uni", "3", "--planet", "1:1:1", "--server", down}}) {
        SCOPED_TRACE(args[0]);
        const CliRun run = runCli(args, samplePage());
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.starts_with("Нет связи с архивом альянса: ")) << run.err; // before the page is parsed
        expectHidden(run, "gone-pw-31");
    }

    // The connection breaks while the save waits in its transaction: nothing is stored, exit 1.
    TcpRelay relay(std::stoi(testServer().port));
    const std::string viaRelay = "host=127.0.0.1 port=" + std::to_string(relay.port()) +
                                 " dbname=" + alliance.db.name() + " user=" + name + " password=gone-pw-31";
    ServerConnection locker = alliance.db.connect();
    locker.exec("BEGIN");
    locker.exec("LOCK TABLE planet IN SHARE MODE");
    CliRun lost;
    std::thread save([&] {
        lost = runCli({"import", "--db", db, "--uni", "3", "--now", kClock, "--server", viaRelay}, samplePage());
    });
    ServerConnection watcher = alliance.db.connect();
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting; ++i) {
        waiting =
            watcher
                .exec("SELECT count(*) FROM pg_stat_activity WHERE usename = $1::text AND wait_event_type = 'Lock'",
                      {name})
                .integer(0, 0) == 1;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(waiting);
    relay.cut();
    save.join();
    locker.exec("COMMIT");
    EXPECT_EQ(lost.code, 1);
    EXPECT_NE(lost.err.find("\nНет связи с архивом альянса: "), std::string::npos) << lost.err;
    EXPECT_EQ(lost.out, "");
    expectHidden(lost, "gone-pw-31");
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 0);
}

} // namespace
