// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerConnection.h"
#include "storage/ServerTransaction.h"
#include "support/ServerDatabase.h"
#include "support/TcpRelay.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using talvir::storage::Bindings;
using talvir::storage::inServerTransaction;
using talvir::storage::ServerConnection;
using talvir::storage::ServerError;
using talvir::storage::ServerFailure;
using talvir::storage::ServerRows;
using talvir::storage::ServerTransaction;
using talvir::storage::Value;
using talvir::test::ServerDatabase;
using talvir::test::TcpRelay;
using talvir::test::testServer;

namespace {

std::int64_t count(ServerConnection& server, const char* table)
{
    return server.exec(std::string("SELECT count(*) FROM ") + table).integer(0, 0);
}

// A TCP socket on 127.0.0.1 that takes connections into its backlog and never answers; closed with the object.
struct SilentSocket
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;

    explicit SilentSocket(bool listening = true)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), size) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0 || (listening && listen(fd, 8) != 0))
            throw std::runtime_error("no local socket");
        port = ntohs(a.sin_port);
    }
    ~SilentSocket() { close(fd); }
};

// A login of `db` connected through `relay`.
ServerConnection throughRelay(ServerDatabase& db, const TcpRelay& relay)
{
    const std::string anna = db.createLogin("anna", "s3cret");
    return ServerConnection::connect("host=127.0.0.1 port=" + std::to_string(relay.port()) + " dbname=" + db.name() +
                                     " user=" + anna + " password=s3cret");
}

ServerError connectFailure(const std::string& address, const talvir::storage::PasswordPrompt& ask = {})
{
    try {
        ServerConnection::connect(address, ask);
    } catch (const ServerError& e) {
        return e;
    }
    ADD_FAILURE() << "connected to " << address;
    return ServerError(ServerFailure::Other, "connected");
}

} // namespace

TEST(ServerConnection, BindsAndReadsEveryValueKindTyped)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    server.execScript("CREATE TABLE t (i bigint, r double precision, s text)");
    const std::vector<Bindings> rows = {
        {std::int64_t{std::numeric_limits<std::int64_t>::max()}, 1e10, std::string("Колония 'Альфа'; DROP TABLE t")},
        {std::int64_t{-7}, 0.1, std::string("$1 \\ \" ?")},
        {std::monostate{}, std::monostate{}, std::monostate{}},
        {std::int64_t{0}, 2.5e-300, std::string("")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(server.exec("INSERT INTO t VALUES ($1, $2, $3)", row).affected(), 1);
    const auto r = server.exec("SELECT i, r, s FROM t ORDER BY i NULLS LAST");
    ASSERT_EQ(r.rows(), 4);
    const std::vector<std::vector<Value>> expected = {
        {std::int64_t{-7}, 0.1, std::string("$1 \\ \" ?")},
        {std::int64_t{0}, 2.5e-300, std::string("")},
        {std::int64_t{std::numeric_limits<std::int64_t>::max()}, 1e10, std::string("Колония 'Альфа'; DROP TABLE t")},
        {std::monostate{}, std::monostate{}, std::monostate{}},
    };
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(r.value(i, c), expected[i][c]) << "row " << i << " column " << c;
    EXPECT_TRUE(r.isNull(3, 0));
    EXPECT_EQ(r.integer(3, 0), 0);
    EXPECT_EQ(r.text(3, 2), "");
    EXPECT_THROW(r.integer(0, 2), ServerError); // a text is no whole number
    EXPECT_EQ(count(server, "t"), 4);           // the DROP TABLE in a value stayed a value
}

TEST(ServerConnection, StreamsALongResultRowByRowAndStaysUsable)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    std::int64_t rows = 0, sum = 0;
    {
        ServerRows stream =
            server.stream("SELECT g, g * 2 FROM generate_series(1, $1::bigint) AS g", {std::int64_t{20000}});
        while (stream.next()) {
            ++rows;
            sum += stream.integer(1);
        }
    }
    EXPECT_EQ(rows, 20000);
    EXPECT_EQ(sum, 20000LL * 20001);
    {
        ServerRows stopped = server.stream("SELECT g FROM generate_series(1, 50000) AS g");
        ASSERT_TRUE(stopped.next());
        EXPECT_EQ(stopped.integer(0), 1);
    } // left after one row: the rest is read off, the connection takes the next call
    EXPECT_EQ(server.exec("SELECT $1::bigint + 1", {std::int64_t{41}}).integer(0, 0), 42);
    ServerRows failing = server.stream("SELECT 1 / (g - 3) FROM generate_series(1, 5) AS g");
    EXPECT_THROW(while (failing.next()){}, ServerError);
    EXPECT_EQ(server.exec("SELECT 7").integer(0, 0), 7);
}

// A statement sent again and again is prepared once: each call still reads its own values, a text the server
// refuses is not kept, and texts beyond the kept ones are sent as they are.
TEST(ServerConnection, APreparedStatementReadsTheValuesOfEachCall)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    const auto sum = [&](std::string_view sql, const talvir::storage::Bindings& values) {
        std::int64_t total = 0;
        ServerRows rows = server.streamPrepared(sql, values);
        while (rows.next())
            total += rows.integer(0);
        return total;
    };
    const char* series = "SELECT g FROM generate_series($1::bigint, $2::bigint) AS g WHERE g::text <> $3";
    EXPECT_EQ(sum(series, {std::int64_t{1}, std::int64_t{4}, std::string("2")}), 8);
    EXPECT_EQ(sum(series, {std::int64_t{10}, std::int64_t{12}, std::string("")}), 33);
    EXPECT_EQ(sum(series, {std::int64_t{5}, std::int64_t{5}, std::monostate{}}), 0); // g::text <> NULL: no row
    // Moved, the connection keeps what it prepared.
    ServerConnection moved = std::move(server);
    server = std::move(moved);
    EXPECT_EQ(sum(series, {std::int64_t{2}, std::int64_t{3}, std::string("9")}), 5);

    const char* later = "SELECT g FROM made_later WHERE g > $1";
    EXPECT_THROW(sum(later, {std::int64_t{0}}), ServerError);
    server.exec("CREATE TABLE made_later (g bigint)");
    server.exec("INSERT INTO made_later VALUES (6), (7)");
    EXPECT_EQ(sum(later, {std::int64_t{0}}), 13);

    for (std::size_t k = 0; k <= ServerConnection::kPreparedLimit; ++k)
        ASSERT_EQ(sum("SELECT $1::bigint + " + std::to_string(k), {std::int64_t{1}}), static_cast<std::int64_t>(k) + 1);
    EXPECT_EQ(sum(series, {std::int64_t{1}, std::int64_t{2}, std::string("")}), 3);
}

TEST(ServerConnection, TellsTheFailureClassesApart)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    struct Case
    {
        const char* sqlstate;
        ServerFailure failure;
    };
    const Case cases[] = {
        {"42501", ServerFailure::NoRights}, {"40001", ServerFailure::Conflict}, {"40P01", ServerFailure::Conflict},
        {"23505", ServerFailure::Other},    {"22012", ServerFailure::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sqlstate);
        try {
            // The state is part of the statement's text: a DO block takes no parameters. It comes from the table.
            server.execScript(std::string("DO $$ BEGIN RAISE EXCEPTION 'refused' USING ERRCODE = '") + c.sqlstate +
                              "'; END $$");
            ADD_FAILURE() << "no failure";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.failure(), c.failure);
            EXPECT_EQ(e.sqlstate(), c.sqlstate);
            if (c.failure == ServerFailure::NoRights)
                EXPECT_STREQ(e.what(), "Нет прав на это действие в архиве альянса.");
            else
                EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(server.isOpen());
        EXPECT_EQ(server.exec("SELECT 1").integer(0, 0), 1);
    }
}

TEST(ServerConnection, RetriesAConflictedTransactionAtMostFiveTimes)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    server.execScript("CREATE TABLE t (n bigint)");
    const auto conflictOnTry = [&](int& tries, int failing, const char* sqlstate) {
        return [&tries, failing, sqlstate, &server] {
            server.exec("INSERT INTO t VALUES ($1)", {std::int64_t{tries}});
            if (tries++ < failing)
                server.execScript(std::string("DO $$ BEGIN RAISE EXCEPTION 'busy' USING ERRCODE = '") + sqlstate +
                                  "'; END $$");
            return tries;
        };
    };
    int tries = 0;
    EXPECT_EQ(inServerTransaction(server, conflictOnTry(tries, 5, "40P01")), 6); // five retries, then it held
    EXPECT_EQ(count(server, "t"), 1);                                            // only the try that held
    EXPECT_EQ(server.exec("SELECT n FROM t").integer(0, 0), 5);

    server.execScript("TRUNCATE t");
    tries = 0;
    try {
        inServerTransaction(server, conflictOnTry(tries, 100, "40001"));
        ADD_FAILURE() << "the conflict did not end the transaction";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.failure(), ServerFailure::Conflict);
    }
    EXPECT_EQ(tries, 6);
    EXPECT_EQ(count(server, "t"), 0);

    tries = 0;
    EXPECT_THROW(inServerTransaction(server, conflictOnTry(tries, 100, "22012")), ServerError);
    EXPECT_EQ(tries, 1); // any other failure is not tried again
    EXPECT_EQ(count(server, "t"), 0);
}

TEST(ServerConnection, ATransactionKeepsNothingUnlessCommitted)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    server.execScript("CREATE TABLE t (n bigint)");
    {
        ServerTransaction tx(server);
        server.exec("INSERT INTO t VALUES ($1)", {std::int64_t{1}});
    }
    EXPECT_EQ(count(server, "t"), 0);
    {
        ServerTransaction tx(server);
        server.exec("INSERT INTO t VALUES ($1)", {std::int64_t{2}});
        tx.commit();
    }
    EXPECT_EQ(count(server, "t"), 1);
}

TEST(ServerConnection, AServerThatIsDownEndsTheConnectionWithLibpqsReason)
{
    int port = 0;
    {
        SilentSocket closed(false);
        port = closed.port; // a port nobody listens on once the socket is gone
    }
    const ServerError e = connectFailure("host=127.0.0.1 port=" + std::to_string(port) + " dbname=a user=u");
    EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
    const std::string what = e.what();
    EXPECT_TRUE(what.starts_with("Нет связи с архивом альянса: ")) << what;
    EXPECT_NE(what.find("Connection refused"), std::string::npos) << what;
}

TEST(ServerConnection, ASocketThatNeverAnswersEndsTheConnectionWithinItsLimit)
{
    SilentSocket silent;
    const auto start = std::chrono::steady_clock::now();
    const ServerError e = connectFailure("postgresql://anna@127.0.0.1:" + std::to_string(silent.port) + "/a");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
    EXPECT_TRUE(std::string(e.what()).starts_with("Нет связи с архивом альянса: ")) << e.what();
    EXPECT_NE(std::string(e.what()).find("timeout"), std::string::npos) << e.what();
    // The program's own limit of 10 s ended it, not a shorter one nor libpq's unlimited wait.
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_LT(took, std::chrono::seconds(30));
}

TEST(ServerConnection, ACallWithoutAnAnswerEndsWithinItsLimit)
{
    ServerDatabase db;
    TcpRelay relay(std::stoi(testServer().port));
    ServerConnection server = throughRelay(db, relay);
    EXPECT_EQ(server.exec("SELECT 1").integer(0, 0), 1);
    relay.silence(); // the network now drops everything, the connection stays open
    const auto start = std::chrono::steady_clock::now();
    try {
        server.exec("SELECT 1");
        ADD_FAILURE() << "an answer came through a silent network";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
        EXPECT_STREQ(e.what(), "Нет связи с архивом альянса: сервер не ответил за 10 с");
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_FALSE(server.isOpen());
    EXPECT_THROW(server.exec("SELECT 1"), ServerError); // closed: every further call says so
}

TEST(ServerConnection, ABrokenConnectionIsNoConnection)
{
    ServerDatabase db;
    TcpRelay relay(std::stoi(testServer().port));
    ServerConnection server = throughRelay(db, relay);
    relay.cut();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    try {
        server.exec("SELECT 1");
        ADD_FAILURE() << "a cut connection answered";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
        EXPECT_TRUE(std::string(e.what()).starts_with("Нет связи с архивом альянса: ")) << e.what();
    }
}

TEST(ServerConnection, ALostSessionIsNoConnection)
{
    ServerDatabase db;
    ServerConnection server = db.connect();
    ServerConnection other = db.connect();
    other.exec("SELECT pg_terminate_backend($1::int)", {std::int64_t{server.serverProcessId()}});
    try {
        server.exec("SELECT 1");
        ADD_FAILURE() << "a terminated session answered";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
        const std::string said = e.what();
        EXPECT_TRUE(said.starts_with("Нет связи с архивом альянса: ")) << said;
        // libpq's reason reads as text: its indented continuations joined, no line twice.
        EXPECT_EQ(said.find('\t'), std::string::npos) << said;
        std::vector<std::string> lines;
        for (std::size_t at = 0; at <= said.size();) {
            const std::size_t end = std::min(said.find('\n', at), said.size());
            lines.push_back(said.substr(at, end - at));
            at = end + 1;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].empty()) << said;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[i]), 1) << said;
        }
    }
    EXPECT_FALSE(server.isOpen());
}

// Waits, as the window does while no call runs, until the server's closing of the session comes on the socket.
bool closedWithin(ServerConnection& server, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (server.closedWhileIdle())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ServerConnection, NoticesASessionClosedWhileIdleAndReopensWithTheTypedPassword)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "Ti-pa-r0l");
    int asked = 0;
    ServerConnection server = ServerConnection::connect(db.tcpAddress(anna), [&](const std::string&) {
        ++asked;
        return std::optional<std::string>("Ti-pa-r0l");
    });
    const int first = server.serverProcessId();
    // An idle session the server keeps is no alarm.
    EXPECT_FALSE(closedWithin(server, std::chrono::milliseconds(300)));
    EXPECT_TRUE(server.isOpen());
    EXPECT_EQ(server.lostReason(), "");

    ServerConnection admin = db.connect();
    admin.exec("SELECT pg_terminate_backend($1::int)", {std::int64_t{first}});
    ASSERT_TRUE(closedWithin(server, std::chrono::seconds(5)));
    EXPECT_FALSE(server.isOpen());
    EXPECT_EQ(server.socket(), -1);
    // The server's own last word is the reason (the test server speaks English).
    EXPECT_EQ(server.lostReason(), "terminating connection due to administrator command");
    EXPECT_THROW(server.exec("SELECT 1"), ServerError);

    server.reopen();
    EXPECT_EQ(asked, 1); // the password typed once serves the new session
    EXPECT_NE(server.serverProcessId(), first);
    EXPECT_EQ(server.exec("SELECT session_user").text(0, 0), anna);
    EXPECT_EQ(server.lostReason(), "");
    const int second = server.serverProcessId();
    server.reopen(); // an open connection stays as it is
    EXPECT_EQ(server.serverProcessId(), second);
}

TEST(ServerConnection, ReopenWhileTheServerIsOutOfReachFailsAndWorksOnceItIsBack)
{
    ServerDatabase db;
    TcpRelay relay(std::stoi(testServer().port));
    ServerConnection server = throughRelay(db, relay);
    relay.down();
    EXPECT_THROW(server.exec("SELECT 1"), ServerError);
    try {
        server.reopen();
        ADD_FAILURE() << "reopened through a relay that is down";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
        EXPECT_EQ(e.reason(), server.lostReason());
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(server.isOpen());
    relay.up();
    server.reopen();
    EXPECT_EQ(server.exec("SELECT 1").integer(0, 0), 1);
}

TEST(ServerConnection, TakesThePasswordFromTheAddressOrAsksForItOnce)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "Гр0мк1й-пароль");
    const std::string address = db.tcpAddress(anna);

    ServerConnection given = ServerConnection::connect(address + " password=Гр0мк1й-пароль");
    EXPECT_EQ(given.displayName(), "127.0.0.1/" + db.name() + " (" + anna + ")");
    EXPECT_EQ(given.exec("SELECT session_user").text(0, 0), anna);

    std::vector<std::string> questions;
    ServerConnection asked = ServerConnection::connect(address, [&](const std::string& question) {
        questions.push_back(question);
        return std::optional<std::string>("Гр0мк1й-пароль");
    });
    EXPECT_EQ(questions,
              std::vector<std::string>{"Пароль для архива альянса 127.0.0.1/" + db.name() + " (" + anna + "):"});
    EXPECT_EQ(asked.login(), anna);

    const ServerError none = connectFailure(address);
    EXPECT_EQ(none.failure(), ServerFailure::NoConnection);
    EXPECT_NE(std::string(none.what()).find("пароль"), std::string::npos) << none.what();
    const ServerError declined = connectFailure(address, [](const std::string&) { return std::nullopt; });
    EXPECT_NE(std::string(declined.what()).find("пароль"), std::string::npos) << declined.what();
}

TEST(ServerConnection, NoPasswordAppearsInAnyFailure)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "hunter2-right");
    const std::string address = db.tcpAddress(anna);
    const std::vector<ServerError> failures = {
        connectFailure(address + " password=hunter2-wrong"),
        connectFailure(address, [](const std::string&) { return std::optional<std::string>("hunter2-wrong"); }),
        connectFailure("postgresql://" + anna + ":hunter2-wrong@127.0.0.1:" + testServer().port + "/" + db.name()),
        connectFailure("postgresql://" + anna + ":hunter2-wrong@127.0.0.1:" + testServer().port + "/nosuchdb"),
        connectFailure("host=127.0.0.1 port=" + testServer().port + " password=hunter2-wrong sslmode=bogus"),
        connectFailure("host=127.0.0.1 password=hunter2-wrong connect_timeout=x"),
        connectFailure("host=127.0.0.1 password hunter2-wrong"),
    };
    for (const auto& e : failures) {
        SCOPED_TRACE(e.what());
        EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
        EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos);
    }
}

TEST(ServerConnection, ChecksTheServerCertificateWithVerifyFull)
{
    ServerDatabase db;
    const std::string anna = db.createLogin("anna", "s3cret");
    const std::string base = "host=localhost port=" + testServer().port + " dbname=" + db.name() + " user=" + anna +
                             " password=s3cret sslmode=verify-full sslrootcert=";
    ServerConnection tls = ServerConnection::connect(base + testServer().rootCert);
    EXPECT_EQ(tls.exec("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").text(0, 0), "t");

    // A root certificate that did not sign the server's is refused.
    const auto dir = std::filesystem::temp_directory_path() / ("talvir-other-root-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string other = (dir / "root.crt").string();
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " +
                           (dir / "root.key").string() + " -out " + other + " >/dev/null 2>&1")
                              .c_str()),
              0);
    const ServerError e = connectFailure(base + other);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(e.failure(), ServerFailure::NoConnection);
    EXPECT_NE(std::string(e.what()).find("certificate verify failed"), std::string::npos) << e.what();
}
