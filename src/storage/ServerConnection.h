// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to an alliance archive (a PostgreSQL server) through libpq: every value a bound parameter
// ($1, $2, …), every call limited in time, every failure a ServerError without a password in its text.
//
//   ServerConnection server = ServerConnection::connect("host=db.example.org dbname=alliance", askPassword);
//   server.displayName() == "db.example.org/alliance (anna)"
//   ServerResult r = server.exec("SELECT count(*) FROM planet WHERE Uni = $1", {std::int64_t{3}});
//
// The address is read by libpq (URI or key=value) and gets the limits of withConnectionDefaults where it sets
// none, so a server that is down or does not answer ends the connection within 10 seconds. A call that gets
// no byte from the server for the call limit (10 seconds) closes the connection and throws NoConnection, as a
// lost connection does: "Нет связи с архивом альянса: сервер не ответил за 10 с".
//
// Passwords come through libpq's own ways (a password in the address, PGPASSWORD, ~/.pgpass, PGPASSFILE, a
// service file); when the server asks for one and none was given, `askPassword` is asked once with a question
// naming the archive, and its answer is kept by this connection only, never written anywhere.
//
// A connection that was lost stays closed (every call throws NoConnection) until reopen() connects it again
// with the same address and password; the window does that before its next call.
//
//   server.exec(...);            // throws NoConnection: the session was terminated
//   server.isOpen() == false;    server.lostReason() == "terminating connection due to administrator command"
//   server.reopen();             // a new session, or NoConnection again with the reason
#include "storage/ServerAddress.h"
#include "storage/ServerError.h"
#include "storage/ServerResult.h"
#include "storage/Statement.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;

namespace talvir::storage {

// Asked with "Пароль для архива альянса host/база (login):"; nullopt when the user gives none.
using PasswordPrompt = std::function<std::optional<std::string>(const std::string& question)>;

inline constexpr std::chrono::milliseconds kServerCallLimit{10000};

class ServerConnection
{
  public:
    // Throws ServerError: NoConnection for an unreadable address, a server that cannot be reached or refuses
    // the login, and a password the server asks for that nobody gave.
    static ServerConnection connect(std::string_view address, const PasswordPrompt& askPassword = {});

    ServerConnection(ServerConnection&& other) noexcept;
    ServerConnection& operator=(ServerConnection&& other) noexcept;
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;
    ~ServerConnection();

    // One statement with its values bound to $1, $2, … (values[0] to $1); the whole result.
    ServerResult exec(std::string_view sql, const Bindings& values = {});
    // Statements without any value, separated by ';' (the set-up of a new archive), in one call.
    void execScript(std::string_view sql);
    // One statement whose rows are read one at a time (libpq's single-row mode). No other call may be made on
    // this connection until the rows are read or the ServerRows is gone.
    ServerRows stream(std::string_view sql, const Bindings& values = {});
    // The same, the statement prepared on this connection (named, so the server parses and plans it once) the
    // first time its text comes and reused after: for the statements sent again and again with other values, a
    // page of the report list and its older reports. At most kPreparedLimit texts are kept a connection; a
    // text beyond them is sent as stream() sends it.
    ServerRows streamPrepared(std::string_view sql, const Bindings& values = {});
    static constexpr std::size_t kPreparedLimit = 256;

    // `name` as an SQL identifier in double quotes, for the statements that cannot take a parameter there
    // (roles named after the database); throws ServerError when libpq refuses it (invalid UTF-8).
    std::string quotedIdentifier(std::string_view name) const;

    const std::string& displayName() const { return m_displayName; } // "host/база (login)"
    const std::string& database() const { return m_database; }
    const std::string& login() const { return m_login; }
    int serverProcessId() const; // of the server's session, 0 when the connection is closed
    bool isOpen() const { return m_conn != nullptr; }

    void setCallLimit(std::chrono::milliseconds limit) { m_callLimit = limit; }

    // Connects again, with the address and the password this connection was made with, when it is closed;
    // nothing on an open one. Throws ServerError NoConnection with the reason when the server is still out
    // of reach; the connection then stays closed.
    void reopen();
    // Why the connection closed (libpq's or the server's text, without secrets); "" while it is open.
    const std::string& lostReason() const { return m_lostReason; }
    // While no call runs: the socket to watch for the server's closing (-1 when closed), and what came on it
    // read without waiting; true when the server closed the session, the connection then closed.
    int socket() const;
    bool closedWhileIdle();

  private:
    friend class ServerRows;
    explicit ServerConnection(pg_conn* conn, std::vector<std::string> secrets);
    void prepare(); // a new session made ready for calls; throws NoConnection when it is not
    void close(const std::string& reason);
    std::string refusal(pg_conn* conn) const; // why a new session was refused

    pg_conn* live() const; // the connection, or throws NoConnection when it is closed
    void send(std::string_view sql, const Bindings& values);
    void sendPrepared(const std::string& name, const Bindings& values);
    void flushCall();                      // until the call is sent, within the call limit
    void waitFor(bool writing);            // until the socket is ready, within the call limit
    pg_result* nextResult();               // PQgetResult without blocking past the call limit
    ServerResult finish(pg_result* first); // reads the call's remaining results; throws the first failure
    [[noreturn]] void lost(const std::string& reason);
    [[noreturn]] void failed(pg_result* result);
    std::string clean(std::string text) const; // without secrets and the trailing line end

    pg_conn* m_conn = nullptr;
    std::vector<std::string> m_secrets;
    std::string m_displayName;
    std::string m_database;
    std::string m_login;
    std::chrono::milliseconds m_callLimit = kServerCallLimit;
    ConnectionOptions m_options; // as connected, a typed password included: for reopen(), never written
    std::string m_lostReason;
    // What a server ending the session said last; on the heap, so that libpq's pointer to it survives a move.
    std::unique_ptr<std::string> m_farewell = std::make_unique<std::string>();
    std::unordered_map<std::string, std::string> m_prepared; // statement text -> its name on the server
};

} // namespace talvir::storage
