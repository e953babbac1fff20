// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One prepared SQLite statement (made by Connection::prepare): bind, step through the rows, read the columns.
//
//   Statement st = db.prepare("SELECT nic FROM planet WHERE Uni = ?1");
//   st.bind(1, std::int64_t{3});
//   while (st.step()) use(st.text(0));               // columns from 0, NULL reads as ""
//   st.type(0) == ColumnType::Text; st.textView(0)   // no copy: valid until the next step() or reset()
#include "storage/Error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace talvir::storage {

// A bound parameter or a read value. monostate is SQL NULL.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Bindings = std::vector<Value>;

// The storage class of a column's value in the current row (SQLite's own numbers, so reading it costs no mapping).
enum class ColumnType { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

class Connection;

class Statement
{
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const Value& value); // parameters from 1
    void bindAll(const Bindings& values);     // values[0] goes to parameter 1
    bool step();                              // true while a row is there; throws Error on failure
    void reset();                             // run again, bindings kept
    int parameterCount() const;               // the highest parameter number the SQL names

    int columnCount() const;
    ColumnType type(int column) const;
    bool isNull(int column) const;
    std::string text(int column) const; // columns from 0; NULL reads as ""
    // The column's bytes without a copy, for the passes over many rows: TEXT and BLOB as stored (a BLOB's
    // NUL bytes included), NULL as "", a number as SQLite's own text of it (5, 2.5, 10000000000.0). The view
    // points into the statement and is valid until the next step() or reset() or the statement's end.
    std::string_view textView(int column) const;
    std::int64_t integer(int column) const; // NULL reads as 0, a REAL truncated as SQLite does
    double real(int column) const;
    Value value(int column) const;

  private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace talvir::storage
