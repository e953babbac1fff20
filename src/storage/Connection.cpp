// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Connection.h"

#include "storage/SqlFunctions.h"

#include <sqlite3.h>

#include <utility>

namespace talvir::storage {

namespace {

// Lock waits of another connection (a second window, talvir-cli) are short; wait a little before failing.
constexpr int kBusyTimeoutMs = 2000;

[[noreturn]] void failOpen(sqlite3* db, int rc, const std::filesystem::path& file)
{
    std::string message = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db); // also when open failed: the handle must still be released
    throw Error(rc, message);
}

sqlite3* openHandle(const std::filesystem::path& file, int flags)
{
    sqlite3* db = nullptr;
    // A connection is only ever used by the thread that opened it (a result pass opens one per thread), so
    // SQLite's per-call locking is left out: it costs a lock per column read once the process has threads.
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        failOpen(db, rc, file);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
        registerSqlFunctions(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

} // namespace

Connection Connection::open(const std::filesystem::path& file)
{
    Connection c(openHandle(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    // A rollback journal keeps the archive a single file between operations (WAL would leave -wal/-shm).
    c.exec("PRAGMA journal_mode=DELETE");
    return c;
}

Connection Connection::openExisting(const std::filesystem::path& file, bool readOnly)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw Error(SQLITE_CANTOPEN, "no database file " + file.string());
    Connection c(openHandle(file, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE));
    if (!readOnly)
        c.exec("PRAGMA journal_mode=DELETE");
    return c;
}

Connection::Connection(Connection&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

Connection::~Connection()
{
    // close_v2 defers the close until the last statement is finalized, so an outliving Statement stays safe.
    sqlite3_close_v2(m_db);
}

void Connection::exec(std::string_view sql)
{
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw Error(rc, message);
    }
}

Statement Connection::prepare(std::string_view sql)
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw Error(rc, std::string(sqlite3_errmsg(m_db)) + " in: " + std::string(sql));
    if (stmt == nullptr) // only blanks or comments
        throw Error(SQLITE_MISUSE, "empty SQL statement");
    return Statement(m_db, stmt);
}

std::int64_t Connection::changes() const
{
    return sqlite3_changes64(m_db);
}

std::int64_t Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

} // namespace talvir::storage
