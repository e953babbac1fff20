// SPDX-License-Identifier: GPL-3.0-or-later
// The alliance archive's own behaviour on the test run's server: members saving at the same moment, the roles'
// rights, a save the server ends half-way, and a push whose connection breaks between batches.
#include "ReportFixture.h"
#include "storage/Cleanup.h"
#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/ReportPush.h"
#include "storage/ReportStore.h"
#include "storage/ServerMarkStore.h"
#include "storage/ServerReportStore.h"
#include "storage/ServerSchema.h"
#include "support/ServerDatabase.h"
#include "support/TcpRelay.h"
#include "support/TempDatabase.h"
#include "universe/MarkEditor.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using talvir::intake::Field;
using talvir::intake::ReportRecord;
using talvir::intake::SaveCounts;
using talvir::storage::PushProgress;
using talvir::storage::pushReports;
using talvir::storage::ReportStore;
using talvir::storage::ServerConnection;
using talvir::storage::ServerError;
using talvir::storage::ServerFailure;
using talvir::storage::ServerMarkStore;
using talvir::storage::ServerReportStore;
using talvir::test::makeReport;
using talvir::test::ServerDatabase;
using talvir::test::TcpRelay;
using talvir::test::TempDatabase;
using talvir::test::testServer;

namespace {

// A database with the alliance archive made in it by its owner.
struct Alliance
{
    ServerDatabase db;
    ServerConnection owner = db.connect();
    Alliance()
    {
        const auto init = talvir::storage::initialiseServerArchive(owner);
        EXPECT_EQ(init.outcome, talvir::storage::ServerInit::Created) << init.message;
    }
    std::int64_t count(const std::string& sql, const talvir::storage::Bindings& values = {})
    {
        return owner.exec(sql, values).integer(0, 0);
    }
    // A login of one of the archive's roles ("reader", "member", "admin"), connected over TCP.
    ServerConnection login(const std::string& role)
    {
        const std::string group = db.name() + "_" + role;
        const std::string name = db.createLogin(role + "_login", "pw-" + role, group);
        return ServerConnection::connect(db.tcpAddress(name) + " password=pw-" + role);
    }
};

// Report i of a long page: its own planet and second.
ReportRecord pageReport(std::int64_t uni, int i)
{
    char date[32];
    std::snprintf(date, sizeof date, "10.28.2026 %02d:%02d:%02d", i / 3600 % 24, i / 60 % 60, i % 60);
    ReportRecord r = makeReport(uni, "Игрок" + std::to_string(i % 37), date);
    r[Field::PlanetID] = std::to_string(1 + i % 15);
    r[Field::SolarsystemID] = std::to_string(1 + i / 15);
    return r;
}

std::vector<ReportRecord> page(std::int64_t uni, int first, int count)
{
    std::vector<ReportRecord> reports;
    for (int i = first; i < first + count; ++i)
        reports.push_back(pageReport(uni, i));
    return reports;
}

std::optional<ServerFailure> failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ServerError& e) {
        EXPECT_EQ(e.failure() == ServerFailure::NoRights,
                  std::string(e.what()) == "Нет прав на это действие в архиве альянса.")
            << e.what();
        return e.failure();
    }
    return std::nullopt;
}

TEST(ServerArchive, EightMembersSavingOverlappingPagesAtOnceStoreEachReportOnce)
{
    Alliance alliance;
    constexpr int kSavers = 8;
    std::vector<ServerConnection> connections;
    for (int k = 0; k < kSavers; ++k)
        connections.push_back(alliance.db.connect());
    std::vector<SaveCounts> counts(kSavers);
    std::vector<std::string> failures(kSavers);
    std::latch start(kSavers);
    std::vector<std::thread> savers;
    for (int k = 0; k < kSavers; ++k)
        savers.emplace_back([&, k] {
            // Saver k: reports 20k .. 20k+79, so each report is on up to four pages; every other page runs
            // backwards, so two savers may wait for each other (a deadlock the server breaks, then retried).
            std::vector<ReportRecord> mine = page(3, 20 * k, 80);
            if (k % 2 == 1)
                std::reverse(mine.begin(), mine.end());
            start.arrive_and_wait();
            try {
                counts[k] = ServerReportStore(connections[k]).saveBatch(mine);
            } catch (const std::exception& e) {
                failures[k] = e.what();
            }
        });
    for (auto& t : savers)
        t.join();
    std::int64_t stored = 0;
    for (int k = 0; k < kSavers; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(failures[k], "");
        EXPECT_EQ(counts[k].stored + counts[k].skipped, 80);
        stored += counts[k].stored;
    }
    const int reports = 20 * (kSavers - 1) + 80;
    EXPECT_EQ(stored, reports);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), reports);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM (SELECT DISTINCT Uni, GalaxyID, SolarsystemID, PlanetID,"
                             " PlanetName, date FROM planet) k"),
              reports);
}

// A batch of typed values, as a push sends a local archive's rows, reaches the server value for value: the
// extremes of a whole number, fractions and SQL NULL in the report columns.
TEST(ServerArchive, TypedRowsReachTheServerValueForValue)
{
    Alliance alliance;
    const auto typed = [](const ReportRecord& record) {
        talvir::storage::Bindings row;
        for (int j = 1; j <= talvir::intake::kFieldCount; ++j)
            row.push_back(*talvir::storage::columnValue(talvir::storage::reportColumnKind(j), record.at(j)));
        return row;
    };
    std::vector<talvir::storage::Bindings> rows{typed(pageReport(2, 0)), typed(pageReport(2, 1))};
    const auto at = [](Field f) { return static_cast<std::size_t>(f) - 1; };
    rows[0][at(Field::Metal)] = std::numeric_limits<std::int64_t>::max();
    rows[0][at(Field::Crystal)] = std::numeric_limits<std::int64_t>::min();
    rows[0][at(Field::AssaultPower)] = 0.1;
    rows[0][at(Field::DefencePower)] = 1e300;
    rows[1][at(Field::Energy)] = std::monostate{};
    rows[1][at(Field::AssaultPower)] = -2.5e-7;
    EXPECT_EQ(ServerReportStore(alliance.owner).saveRows(rows), (SaveCounts{2, 0}));
    const auto stored = alliance.owner.exec(
        "SELECT Metal, Crystal, AssaultPower = 0.1, DefencePower = 1e300, Energy IS NULL, AssaultPower = -2.5e-7"
        " FROM planet ORDER BY ID");
    ASSERT_EQ(stored.rows(), 2);
    EXPECT_EQ(stored.integer(0, 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(stored.integer(0, 1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(stored.text(0, 2), "t");
    EXPECT_EQ(stored.text(0, 3), "t");
    EXPECT_EQ(stored.text(0, 4), "f");
    EXPECT_EQ(stored.text(1, 4), "t");
    EXPECT_EQ(stored.text(1, 5), "t");
}

TEST(ServerArchive, ASavedReportTakesTheMarkTheServerKeepsForItsPlayer)
{
    Alliance alliance;
    ServerMarkStore(alliance.owner).giveMark(3, "Вася", "фарм", false);
    ServerMarkStore(alliance.owner).giveMark(4, "Петя", "чужая вселенная", false);
    // Parsed with marks loaded before another member changed them: "--" for Вася, "старая" for Петя.
    ServerReportStore(alliance.owner)
        .saveBatch({makeReport(3, "Вася", "10.28.2026 14:00:00", "--"),
                    makeReport(3, "Петя", "10.28.2026 14:00:01", "старая")});
    const auto marks = alliance.owner.exec("SELECT nic, metka FROM planet ORDER BY ID");
    ASSERT_EQ(marks.rows(), 2);
    EXPECT_EQ(marks.text(0, 1), "фарм");
    EXPECT_EQ(marks.text(1, 1), "старая"); // no row of Петя in universe 3: the report keeps its own
}

TEST(ServerArchive, AReaderCannotSaveOrMarkAndAMemberCannotClearReports)
{
    Alliance alliance;
    ServerConnection reader = alliance.login("reader");
    ServerConnection member = alliance.login("member");
    ServerReportStore(alliance.owner).saveBatch({makeReport(3, "Вася", "10.28.2026 14:00:00")});

    EXPECT_EQ(failureOf([&] { ServerReportStore(reader).saveBatch(page(3, 0, 5)); }), ServerFailure::NoRights);
    EXPECT_EQ(failureOf([&] { ServerMarkStore(reader).giveMark(3, "Вася", "фарм", false); }), ServerFailure::NoRights);
    EXPECT_EQ(failureOf([&] { (void)ServerMarkStore(reader).deleteMark(3, "--"); }), ServerFailure::NoRights);
    EXPECT_EQ(ServerReportStore(reader).count(3), 1); // it may read

    // The mark dialog of a reader lists "--" for a universe without marks at once, and writes no row.
    const ServerMarkStore readerMarks(reader);
    EXPECT_FALSE(readerMarks.mayChangeMarks());
    const talvir::universe::MarkEditor editor(readerMarks);
    const auto load = editor.load("3", {}, "");
    EXPECT_EQ(load.items, std::vector<std::string>{"--"});
    EXPECT_EQ(editor.give("3", "Вася", "фарм", load.marks).text, "Нет прав на это действие в архиве альянса.");
    EXPECT_EQ(alliance.count("SELECT count(*) FROM metka"), 0);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet WHERE metka <> '--'"), 0);

    // A member saves and marks, but clears nothing.
    EXPECT_EQ(ServerReportStore(member).saveBatch(page(3, 0, 5)), (SaveCounts{5, 0}));
    EXPECT_TRUE(ServerMarkStore(member).mayChangeMarks());
    ServerMarkStore(member).giveMark(3, "Вася", "фарм", false);
    const auto plan = talvir::storage::planCleanup("Все", "", *talvir::DateTime::make(2026, 10, 29, 0, 0, 0));
    EXPECT_EQ(failureOf([&] { talvir::storage::runCleanup(ServerReportStore(member), "3", plan); }),
              ServerFailure::NoRights);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 6);
    ServerConnection admin = alliance.login("admin");
    EXPECT_EQ(talvir::storage::runCleanup(ServerReportStore(admin), "3", plan), 6);
}

TEST(ServerArchive, ASaveTheServerEndsHalfWayStoresNothingAndCanBeSavedAgain)
{
    Alliance alliance;
    ServerConnection saver = alliance.db.connect();
    const int saverPid = saver.serverProcessId();
    ServerConnection locker = alliance.db.connect();
    ServerConnection watcher = alliance.db.connect();
    const std::vector<ReportRecord> batch = page(3, 0, 500);

    // The test's own session holds the table, so the save waits inside its transaction until it is ended.
    locker.exec("BEGIN");
    locker.exec("LOCK TABLE planet IN SHARE MODE");
    std::optional<ServerFailure> failure;
    std::thread save([&] { failure = failureOf([&] { ServerReportStore(saver).saveBatch(batch); }); });
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting; ++i) {
        waiting = watcher
                      .exec("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int AND wait_event_type = 'Lock'",
                            {std::int64_t{saverPid}})
                      .integer(0, 0) == 1;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(waiting);
    watcher.exec("SELECT pg_terminate_backend($1::int)", {std::int64_t{saverPid}});
    save.join();
    locker.exec("COMMIT");

    EXPECT_EQ(failure, ServerFailure::NoConnection);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 0);
    // The caller kept the batch: saving it again stores it whole.
    ServerConnection again = alliance.db.connect();
    EXPECT_EQ(ServerReportStore(again).saveBatch(batch), (SaveCounts{500, 0}));
}

TEST(ServerArchive, APushSendsBatchesInIdOrderAndALostConnectionKeepsTheCommittedOnes)
{
    Alliance alliance;
    TempDatabase local;
    const ReportStore localReports(local.path());
    localReports.saveBatch(page(3, 0, 2300));
    localReports.saveBatch(page(4, 0, 10));
    localReports.saveBatch(page(3, 2300, 200)); // universe 3 again after 4 in ID order

    TcpRelay relay(std::stoi(testServer().port));
    const std::string anna = alliance.db.createLogin("anna", "pw-anna", alliance.db.name() + "_member");
    ServerConnection throughRelay =
        ServerConnection::connect("host=127.0.0.1 port=" + std::to_string(relay.port()) +
                                  " dbname=" + alliance.db.name() + " user=" + anna + " password=pw-anna");
    PushProgress progress;
    std::optional<ServerFailure> failure = failureOf([&] {
        pushReports(localReports, ServerReportStore(throughRelay), 3, progress, [&](const PushProgress&) {
            relay.cut(); // between the first batch and the second
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return true;
        });
    });
    EXPECT_EQ(failure, ServerFailure::NoConnection);
    EXPECT_EQ(progress.committed, (SaveCounts{1000, 0}));
    EXPECT_EQ(progress.batches, 1);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 1000);

    // Pushed again from the start, the committed batch is counted as known and the rest follows.
    ServerConnection direct = alliance.db.connect();
    PushProgress second;
    pushReports(localReports, ServerReportStore(direct), 3, second);
    EXPECT_EQ(second.committed, (SaveCounts{1500, 1000}));
    EXPECT_EQ(second.batches, 3);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet WHERE Uni = 4"), 0);
    // The server holds them in the local archive's order.
    const auto order = alliance.owner.exec("SELECT date, SolarsystemID, PlanetID FROM planet ORDER BY ID");
    ASSERT_EQ(order.rows(), 2500);
    const auto first = localReports.readReports(0, 2600, 3);
    ASSERT_EQ(first.size(), 2500u);
    bool same = true;
    for (int i = 0; i < order.rows() && same; ++i)
        same = order.text(i, 0) == std::get<std::string>(first[i].values[4]) &&
               order.integer(i, 2) == std::get<std::int64_t>(first[i].values[2]);
    EXPECT_TRUE(same);

    // A cancel between batches stops there.
    PushProgress cancelled;
    pushReports(localReports, ServerReportStore(direct), std::nullopt, cancelled,
                [](const PushProgress&) { return false; });
    EXPECT_EQ(cancelled.batches, 1);
    EXPECT_EQ(cancelled.committed, (SaveCounts{0, 1000}));
}

TEST(ServerArchive, APushLeavesOutReportsWithAnEmptyKeyColumnAndCountsThem)
{
    // An archive edited by hand or carried over from an old one can hold reports whose planet name or date is
    // empty; the server's key cannot take them, and they must not fail the reports around them.
    Alliance alliance;
    TempDatabase local;
    const ReportStore localReports(local.path());
    localReports.saveBatch(page(3, 0, 1200));
    talvir::storage::Connection::openExisting(local.path())
        .exec("UPDATE planet SET PlanetName = NULL WHERE ID IN (3, 1100); UPDATE planet SET date = NULL WHERE ID = 7");

    ServerConnection direct = alliance.db.connect();
    PushProgress progress;
    pushReports(localReports, ServerReportStore(direct), 3, progress);
    EXPECT_EQ(progress.committed, (SaveCounts{1197, 0}));
    EXPECT_EQ(progress.withoutKey, 3);
    EXPECT_EQ(progress.batches, 2);
    EXPECT_EQ(alliance.count("SELECT count(*) FROM planet"), 1197);
    EXPECT_EQ(talvir::storage::withoutKeyMessage(progress),
              "Не отправлены (пусто в координатах, названии планеты или дате): 3");
    EXPECT_EQ(talvir::storage::withoutKeyMessage(PushProgress{}), "");
}

} // namespace
