#pragma once
// Thin RAII layer over the SQLite C API. One Connection per user action, released at its end.
//
//   Connection db = Connection::open(path);          // registers talvir_distance() and COLLATE russian
//   Statement st = db.prepare("SELECT nic FROM planet WHERE Uni = ?1");
//   st.bind(1, std::int64_t{3});
//   while (st.step()) use(st.text(0));               // columns from 0, NULL reads as ""
//   Transaction tx(db); ...; tx.commit();            // BEGIN IMMEDIATE; rolls back unless committed
#include <cstdint>
#include <filesystem>
#include <stdexcept>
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

class Error : public std::runtime_error
{
public:
    Error(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const noexcept { return m_code; } // SQLite's result code, or SQLITE_ERROR for our own checks

private:
    int m_code;
};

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

    int columnCount() const;
    bool isNull(int column) const;
    std::string text(int column) const;       // columns from 0; NULL reads as ""
    std::int64_t integer(int column) const;
    double real(int column) const;
    Value value(int column) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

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
    sqlite3* handle() const { return m_db; }

private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    sqlite3* m_db = nullptr;
};

class Transaction
{
public:
    explicit Transaction(Connection& connection); // BEGIN IMMEDIATE
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() noexcept;                      // rolls back unless committed
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace talvir::storage
