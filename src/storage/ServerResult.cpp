// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerResult.h"

#include "storage/ServerConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <utility>

namespace talvir::storage {

namespace {

// The type numbers of pg_type that the program reads typed.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701;

} // namespace

ServerResult::ServerResult(ServerResult&& other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}

ServerResult& ServerResult::operator=(ServerResult&& other) noexcept
{
    if (this != &other) {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
    }
    return *this;
}

ServerResult::~ServerResult()
{
    PQclear(m_result);
}

int ServerResult::rows() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int ServerResult::columns() const
{
    return m_result ? PQnfields(m_result) : 0;
}

bool ServerResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

std::string_view ServerResult::text(int row, int column) const
{
    return {PQgetvalue(m_result, row, column), static_cast<std::size_t>(PQgetlength(m_result, row, column))};
}

std::int64_t ServerResult::integer(int row, int column) const
{
    if (isNull(row, column))
        return 0;
    const std::string_view t = text(row, column);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size())
        throw ServerError(ServerFailure::Other,
                          "не целое число в столбце " + std::to_string(column + 1) + ": «" + std::string(t) + "»");
    return v;
}

double ServerResult::real(int row, int column) const
{
    if (isNull(row, column))
        return 0;
    const std::string_view t = text(row, column);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size())
        throw ServerError(ServerFailure::Other,
                          "не число в столбце " + std::to_string(column + 1) + ": «" + std::string(t) + "»");
    return v;
}

Value ServerResult::value(int row, int column) const
{
    if (isNull(row, column))
        return std::monostate{};
    switch (PQftype(m_result, column)) {
    case kInt8:
    case kInt2:
    case kInt4:
        return integer(row, column);
    case kFloat4:
    case kFloat8:
        return real(row, column);
    default:
        return std::string(text(row, column));
    }
}

ColumnType ServerResult::type(int row, int column) const
{
    if (isNull(row, column))
        return ColumnType::Null;
    switch (PQftype(m_result, column)) {
    case kInt8:
    case kInt2:
    case kInt4:
        return ColumnType::Integer;
    case kFloat4:
    case kFloat8:
        return ColumnType::Real;
    default:
        return ColumnType::Text;
    }
}

std::int64_t ServerResult::affected() const
{
    const char* count = m_result ? PQcmdTuples(m_result) : "";
    std::int64_t v = 0;
    std::from_chars(count, count + std::char_traits<char>::length(count), v);
    return v;
}

ServerRows::ServerRows(ServerRows&& other) noexcept
    : m_connection(other.m_connection), m_row(std::move(other.m_row)), m_done(std::exchange(other.m_done, true))
{
}

ServerRows::~ServerRows()
{
    try {
        while (!m_done && next()) {
        }
    } catch (const Error&) {
        // The connection is closed then; the caller learns it at its next call.
    }
}

bool ServerRows::next()
{
    if (m_done)
        return false;
    pg_result* result = m_connection->nextResult();
    if (result && PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
        m_row = ServerResult(result);
        return true;
    }
    m_done = true;
    m_row = ServerResult();
    m_connection->finish(result); // the closing result (or the failure) and the end of the call
    return false;
}

} // namespace talvir::storage
