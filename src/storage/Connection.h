// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thin RAII layer over the SQLite C API. One Connection per user action, released at its end; the statements
// it prepares are in Statement.h, a write transaction in Transaction.h, the failure every call throws in Error.h.
//
//   Connection db = Connection::open(path);          // registers talvir_distance() and COLLATE russian
//   Statement st = db.prepare("SELECT nic FROM planet WHERE Uni = ?1");
#include "storage/Error.h"
#include "storage/Statement.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

struct sqlite3;

namespace talvir::storage {

class Connection
{
  public:
    // Opens an existing file or creates an empty one (read-write). Throws Error.
    static Connection open(const std::filesystem::path& file);
    // Opens an existing file without creating it; flags read-only when asked. Throws Error.
    static Connection openExisting(const std::filesystem::path& file, bool readOnly = false);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void exec(std::string_view sql); // statements without parameters or results (may hold several)
    Statement prepare(std::string_view sql);
    std::int64_t changes() const;
    std::int64_t lastInsertId() const;
    sqlite3* handle() const { return m_db; } // for storage/ itself: no other layer calls SQLite

  private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    sqlite3* m_db = nullptr;
};

} // namespace talvir::storage
