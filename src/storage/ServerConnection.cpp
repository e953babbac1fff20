// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <utility>
#include <vector>

namespace talvir::storage {

namespace {

constexpr Oid kInt8 = 20, kFloat8 = 701;

// libpq's message as one reads it: its indented continuation lines joined to the line they continue, every
// line once (libpq repeats "server closed the connection unexpectedly" when both the call and the reading of
// its result find the socket closed), no blank or trailing space.
//   "server closed …\n\tThis probably means …\n\tbefore or …\nserver closed …\n\tThis …"
//   -> "server closed … This probably means … before or …"
std::string trimmed(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        const bool continues = !line.empty() && (line.front() == '\t' || line.front() == ' ');
        while (!line.empty() && (line.front() == '\t' || line.front() == ' ' || line.front() == '\r'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\t' || line.back() == ' ' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.empty()) {
            if (continues && !lines.empty())
                lines.back() += " " + std::string(line);
            else
                lines.emplace_back(line);
        }
        start = end + 1;
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::find(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]) !=
            lines.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        if (!joined.empty())
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

// The parameters of one call as libpq takes them: texts (NULL for SQL NULL), with the types of the numbers
// stated and the texts left for the server to take by their place.
struct Parameters
{
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<Oid> types;

    explicit Parameters(const Bindings& bindings)
    {
        texts.resize(bindings.size());
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            const Value& v = bindings[i];
            Oid type = 0;
            if (const auto* n = std::get_if<std::int64_t>(&v)) {
                texts[i] = std::to_string(*n);
                type = kInt8;
            } else if (const auto* d = std::get_if<double>(&v)) {
                std::array<char, 32> buffer{};
                const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *d).ptr;
                texts[i].assign(buffer.data(), end);
                type = kFloat8;
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                texts[i] = *s;
            }
            types.push_back(type);
        }
        for (std::size_t i = 0; i < bindings.size(); ++i)
            values.push_back(std::holds_alternative<std::monostate>(bindings[i]) ? nullptr : texts[i].c_str());
    }
};

pg_conn* connectWith(const ConnectionOptions& options)
{
    std::vector<const char*> keys, values;
    for (const auto& o : options) {
        keys.push_back(o.key.c_str());
        values.push_back(o.value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 0);
}

std::string nameOf(pg_conn* conn)
{
    const char* host = PQhost(conn);
    return displayName(host ? host : "", PQdb(conn) ? PQdb(conn) : "", PQuser(conn) ? PQuser(conn) : "");
}

} // namespace

ServerConnection ServerConnection::connect(std::string_view address, const PasswordPrompt& askPassword)
{
    const ParsedAddress parsed = parseAddress(address);
    if (!parsed.options)
        throw ServerError(ServerFailure::NoConnection, "адрес не читается: " + parsed.error);
    ConnectionOptions options = withConnectionDefaults(*parsed.options);
    std::vector<std::string> secrets{optionValue(options, "password")};
    if (const char* env = std::getenv("PGPASSWORD"))
        secrets.emplace_back(env);

    pg_conn* conn = connectWith(options);
    if (conn && PQstatus(conn) == CONNECTION_BAD && PQconnectionNeedsPassword(conn) && askPassword &&
        optionValue(options, "password").empty()) {
        const std::string question = "Пароль для архива альянса " + nameOf(conn) + ":";
        if (const auto password = askPassword(question)) {
            PQfinish(conn);
            secrets.push_back(*password);
            options.push_back({"password", *password});
            conn = connectWith(options);
        }
    }
    if (!conn)
        throw ServerError(ServerFailure::NoConnection, "не хватило памяти");
    if (const char* used = PQpass(conn))
        secrets.emplace_back(used);
    ServerConnection connection(conn, std::move(secrets));
    connection.m_options = std::move(options);
    if (PQstatus(conn) != CONNECTION_OK)
        throw ServerError(ServerFailure::NoConnection, connection.refusal(conn));
    connection.prepare();
    connection.m_displayName = nameOf(conn);
    connection.m_database = PQdb(conn);
    connection.m_login = PQuser(conn);
    return connection;
}

std::string ServerConnection::refusal(pg_conn* conn) const
{
    std::string reason = clean(PQerrorMessage(conn));
    if (PQconnectionNeedsPassword(conn))
        reason = "сервер просит пароль, а он не задан (" + reason + ")";
    return reason;
}

void ServerConnection::prepare()
{
    // The server's notices ("already exists, skipping") are for its log, never for the user's screen; only
    // the last word of a server that ends the session ("terminating connection due to administrator
    // command") is kept, as the reason of the loss.
    m_farewell->clear();
    PQsetNoticeReceiver(
        m_conn,
        [](void* farewell, const PGresult* notice) {
            const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
            const char* primary = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
            if (severity && primary && (std::string_view(severity) == "FATAL" || std::string_view(severity) == "PANIC"))
                *static_cast<std::string*>(farewell) = primary;
        },
        m_farewell.get());
    if (PQsetnonblocking(m_conn, 1) != 0) {
        const std::string reason = clean(PQerrorMessage(m_conn));
        close(reason);
        throw ServerError(ServerFailure::NoConnection, reason);
    }
}

void ServerConnection::reopen()
{
    if (m_conn)
        return;
    pg_conn* conn = connectWith(m_options);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        m_lostReason = conn ? refusal(conn) : "не хватило памяти";
        PQfinish(conn);
        throw ServerError(ServerFailure::NoConnection, m_lostReason);
    }
    m_conn = conn;
    prepare();
    m_lostReason.clear();
}

int ServerConnection::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

bool ServerConnection::closedWhileIdle()
{
    if (!m_conn)
        return true;
    // Whatever the server sends an idle session is read here: a notice before it closes it, the end itself.
    if (PQconsumeInput(m_conn) && PQstatus(m_conn) == CONNECTION_OK) {
        while (PGnotify* notice = PQnotifies(m_conn))
            PQfreemem(notice);
        return false;
    }
    close(clean(m_farewell->empty() ? std::string(PQerrorMessage(m_conn)) : *m_farewell));
    return true;
}

ServerConnection::ServerConnection(pg_conn* conn, std::vector<std::string> secrets)
    : m_conn(conn), m_secrets(std::move(secrets))
{
}

ServerConnection::ServerConnection(ServerConnection&& other) noexcept
    : m_conn(std::exchange(other.m_conn, nullptr)), m_secrets(std::move(other.m_secrets)),
      m_displayName(std::move(other.m_displayName)), m_database(std::move(other.m_database)),
      m_login(std::move(other.m_login)), m_callLimit(other.m_callLimit), m_options(std::move(other.m_options)),
      m_lostReason(std::move(other.m_lostReason)), m_farewell(std::move(other.m_farewell)),
      m_prepared(std::move(other.m_prepared))
{
}

ServerConnection& ServerConnection::operator=(ServerConnection&& other) noexcept
{
    if (this != &other) {
        PQfinish(m_conn);
        m_conn = std::exchange(other.m_conn, nullptr);
        m_secrets = std::move(other.m_secrets);
        m_displayName = std::move(other.m_displayName);
        m_database = std::move(other.m_database);
        m_login = std::move(other.m_login);
        m_callLimit = other.m_callLimit;
        m_options = std::move(other.m_options);
        m_lostReason = std::move(other.m_lostReason);
        m_farewell = std::move(other.m_farewell);
        m_prepared = std::move(other.m_prepared);
    }
    return *this;
}

ServerConnection::~ServerConnection()
{
    PQfinish(m_conn);
}

pg_conn* ServerConnection::live() const
{
    if (!m_conn)
        throw ServerError(ServerFailure::NoConnection, "соединение закрыто");
    return m_conn;
}

std::string ServerConnection::clean(std::string text) const
{
    return maskSecrets(trimmed(text), m_secrets);
}

void ServerConnection::close(const std::string& reason)
{
    PQfinish(m_conn);
    m_conn = nullptr;
    m_prepared.clear(); // the statements lived in the session that ended; a reopened one prepares them anew
    m_lostReason = reason.empty() ? std::string("соединение закрыто") : reason;
}

void ServerConnection::lost(const std::string& reason)
{
    close(reason);
    throw ServerError(ServerFailure::NoConnection, reason);
}

void ServerConnection::waitFor(bool writing)
{
    pollfd fd{PQsocket(m_conn), static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
    while (true) {
        const int ready = poll(&fd, 1, static_cast<int>(m_callLimit.count()));
        if (ready > 0)
            return;
        if (ready == 0)
            lost("сервер не ответил за " + std::to_string(m_callLimit.count() / 1000) + " с");
        if (errno != EINTR)
            lost("ошибка ожидания ответа сервера");
    }
}

void ServerConnection::send(std::string_view sql, const Bindings& values)
{
    pg_conn* conn = live();
    const Parameters p(values);
    const std::string text(sql);
    if (!PQsendQueryParams(conn, text.c_str(), static_cast<int>(values.size()), p.types.data(), p.values.data(),
                           nullptr, nullptr, 0))
        lost(clean(PQerrorMessage(conn)));
    flushCall();
}

void ServerConnection::flushCall()
{
    // Non-blocking: what does not fit the socket now is sent as it drains, reading whatever comes meanwhile.
    while (true) {
        const int pending = PQflush(m_conn);
        if (pending == 0)
            return;
        if (pending < 0)
            lost(clean(PQerrorMessage(m_conn)));
        waitFor(true);
        if (!PQconsumeInput(m_conn))
            lost(clean(PQerrorMessage(m_conn)));
    }
}

pg_result* ServerConnection::nextResult()
{
    pg_conn* conn = live();
    while (PQisBusy(conn)) {
        waitFor(false);
        if (!PQconsumeInput(conn))
            lost(clean(PQerrorMessage(conn)));
    }
    pg_result* result = PQgetResult(conn);
    if (!result && PQstatus(conn) == CONNECTION_BAD)
        lost(clean(PQerrorMessage(conn)));
    return result;
}

void ServerConnection::failed(pg_result* result)
{
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string sqlstate = state ? state : "";
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    std::string reason = clean(primary ? primary : PQresultErrorMessage(result));
    PQclear(result);
    // Read the call to its end, so the connection can take the next one.
    while (m_conn && PQstatus(m_conn) == CONNECTION_OK) {
        pg_result* rest = nextResult();
        if (!rest)
            break;
        PQclear(rest);
    }
    ServerFailure failure = failureOfSqlstate(sqlstate);
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD) {
        if (reason.empty() && m_conn)
            reason = clean(PQerrorMessage(m_conn));
        if (m_conn)
            close(reason);
        else if (!reason.empty())
            m_lostReason = reason;
        failure = ServerFailure::NoConnection;
    }
    throw ServerError(failure, reason, sqlstate);
}

ServerResult ServerConnection::finish(pg_result* first)
{
    ServerResult kept;
    for (pg_result* result = first; result; result = nextResult()) {
        switch (PQresultStatus(result)) {
        case PGRES_COMMAND_OK:
        case PGRES_TUPLES_OK:
        case PGRES_EMPTY_QUERY:
            kept = ServerResult(result);
            break;
        default:
            failed(result);
        }
    }
    if (m_conn && PQstatus(m_conn) == CONNECTION_BAD)
        lost(clean(PQerrorMessage(m_conn)));
    return kept;
}

ServerResult ServerConnection::exec(std::string_view sql, const Bindings& values)
{
    send(sql, values);
    return finish(nextResult());
}

void ServerConnection::execScript(std::string_view sql)
{
    pg_conn* conn = live();
    const std::string text(sql);
    if (!PQsendQuery(conn, text.c_str()))
        lost(clean(PQerrorMessage(conn)));
    flushCall();
    finish(nextResult());
}

ServerRows ServerConnection::stream(std::string_view sql, const Bindings& values)
{
    send(sql, values);
    if (!PQsetSingleRowMode(m_conn))
        throw ServerError(ServerFailure::Other, "построчное чтение недоступно");
    return ServerRows(*this);
}

void ServerConnection::sendPrepared(const std::string& name, const Bindings& values)
{
    pg_conn* conn = live();
    const Parameters p(values);
    if (!PQsendQueryPrepared(conn, name.c_str(), static_cast<int>(values.size()), p.values.data(), nullptr, nullptr, 0))
        lost(clean(PQerrorMessage(conn)));
    flushCall();
}

ServerRows ServerConnection::streamPrepared(std::string_view sql, const Bindings& values)
{
    std::string text(sql);
    auto known = m_prepared.find(text);
    if (known == m_prepared.end()) {
        if (m_prepared.size() >= kPreparedLimit)
            return stream(sql, values);
        // Prepared with the kinds of this call's values, as stream() would send them.
        pg_conn* conn = live();
        const Parameters p(values);
        const std::string name = "talvir_" + std::to_string(m_prepared.size() + 1);
        if (!PQsendPrepare(conn, name.c_str(), text.c_str(), static_cast<int>(values.size()), p.types.data()))
            lost(clean(PQerrorMessage(conn)));
        flushCall();
        finish(nextResult());
        known = m_prepared.emplace(std::move(text), name).first;
    }
    sendPrepared(known->second, values);
    if (!PQsetSingleRowMode(m_conn))
        throw ServerError(ServerFailure::Other, "построчное чтение недоступно");
    return ServerRows(*this);
}

std::string ServerConnection::quotedIdentifier(std::string_view name) const
{
    char* quoted = PQescapeIdentifier(live(), name.data(), name.size());
    if (!quoted)
        throw ServerError(ServerFailure::Other, clean(PQerrorMessage(m_conn)));
    std::string out(quoted);
    PQfreemem(quoted);
    return out;
}

int ServerConnection::serverProcessId() const
{
    return m_conn ? PQbackendPID(m_conn) : 0;
}

} // namespace talvir::storage
