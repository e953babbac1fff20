// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Statement.h"

#include "common/Numbers.h"
#include "storage/Connection.h"

#include <sqlite3.h>

#include <utility>

namespace talvir::storage {

static_assert(kGenericError == SQLITE_ERROR);
static_assert(kTypeMismatch == SQLITE_MISMATCH);
static_assert(kUniqueViolation == SQLITE_CONSTRAINT_UNIQUE);
static_assert(static_cast<int>(ColumnType::Integer) == SQLITE_INTEGER);
static_assert(static_cast<int>(ColumnType::Real) == SQLITE_FLOAT);
static_assert(static_cast<int>(ColumnType::Text) == SQLITE_TEXT);
static_assert(static_cast<int>(ColumnType::Blob) == SQLITE_BLOB);
static_assert(static_cast<int>(ColumnType::Null) == SQLITE_NULL);

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const Value& value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value))
        rc = sqlite3_bind_null(m_stmt, index);
    else if (const auto* i = std::get_if<std::int64_t>(&value))
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(m_stmt, index, *d);
    else {
        const auto& s = std::get<std::string>(value);
        rc = sqlite3_bind_text64(m_stmt, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        throw Error(rc, "cannot bind parameter " + std::to_string(index) + ": " + sqlite3_errmsg(m_db));
}

void Statement::bindAll(const Bindings& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i) + 1, values[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw Error(rc, sqlite3_errmsg(m_db));
}

void Statement::reset()
{
    // The result of reset repeats the last step's error, which step() has already thrown.
    sqlite3_reset(m_stmt);
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

ColumnType Statement::type(int column) const
{
    return static_cast<ColumnType>(sqlite3_column_type(m_stmt, column));
}

std::string_view Statement::textView(int column) const
{
    // sqlite3_column_blob hands over TEXT and BLOB bytes as stored and turns a number into text in place.
    const void* data = sqlite3_column_blob(m_stmt, column);
    if (!data)
        return {};
    return {static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return formatNumber(sqlite3_column_double(m_stmt, column));
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
    }
    }
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

Value Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return std::monostate{};
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    default:
        return text(column);
    }
}

} // namespace talvir::storage
