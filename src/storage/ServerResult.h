// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows one call to the alliance archive returned (ServerConnection::exec), read with their types; and the
// rows of a long result read one at a time as they arrive (ServerConnection::stream), so a result of any size
// takes the memory of one row. Rows and columns count from 0; SQL NULL reads as "" and 0.
//
//   ServerResult r = server.exec("SELECT ID, nic FROM planet WHERE Uni = $1", {std::int64_t{3}});
//   for (int i = 0; i < r.rows(); ++i) use(r.integer(i, 0), r.text(i, 1));
//   ServerRows rows = server.stream("SELECT ID FROM planet WHERE Uni = $1", {std::int64_t{3}});
//   while (rows.next()) use(rows.integer(0));
#include "storage/ServerError.h"
#include "storage/Statement.h"

#include <cstdint>
#include <string_view>

struct pg_result;

namespace talvir::storage {

class ServerConnection;

class ServerResult
{
  public:
    ServerResult() = default;
    explicit ServerResult(pg_result* result) : m_result(result) {} // takes ownership
    ServerResult(ServerResult&& other) noexcept;
    ServerResult& operator=(ServerResult&& other) noexcept;
    ServerResult(const ServerResult&) = delete;
    ServerResult& operator=(const ServerResult&) = delete;
    ~ServerResult();

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    // The value's text as the server sent it; valid as long as this result.
    std::string_view text(int row, int column) const;
    std::int64_t integer(int row, int column) const; // throws ServerError when the text is no whole number
    double real(int row, int column) const;          // throws ServerError when the text is no number
    // By the column's type: whole numbers (bigint, integer, smallint) and fractions (double precision, real)
    // typed, anything else as its text; NULL as monostate.
    Value value(int row, int column) const;
    // The value's kind as a local archive's column tells it: Integer for whole numbers, Real for fractions, Text
    // for anything else, Null for NULL.
    ColumnType type(int row, int column) const;
    // The row count of the statement's command tag: rows an INSERT, UPDATE or DELETE touched, a SELECT returned
    // (0 for statements without one).
    std::int64_t affected() const;

  private:
    pg_result* m_result = nullptr;
};

class ServerRows
{
  public:
    ServerRows(ServerRows&& other) noexcept;
    ServerRows& operator=(ServerRows&&) = delete;
    ServerRows(const ServerRows&) = delete;
    ServerRows& operator=(const ServerRows&) = delete;
    // Reads what is left of an unfinished result, so the connection can take the next call.
    ~ServerRows();

    bool next(); // true while a row is there; throws ServerError

    int columns() const { return m_row.columns(); }
    bool isNull(int column) const { return m_row.isNull(0, column); }
    std::string_view text(int column) const { return m_row.text(0, column); } // valid until next()
    std::int64_t integer(int column) const { return m_row.integer(0, column); }
    double real(int column) const { return m_row.real(0, column); }
    Value value(int column) const { return m_row.value(0, column); }
    ColumnType type(int column) const { return m_row.type(0, column); }

    // The reading names of a local archive's statement (Statement.h), so one reader serves the rows of either.
    bool step() { return next(); }
    std::string_view textView(int column) const { return text(column); }
    int columnCount() const { return columns(); }

  private:
    friend class ServerConnection;
    explicit ServerRows(ServerConnection& connection) : m_connection(&connection) {}
    ServerConnection* m_connection;
    ServerResult m_row;
    bool m_done = false;
};

} // namespace talvir::storage
