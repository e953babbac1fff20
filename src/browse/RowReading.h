#pragma once
// Reading report rows of a query statement the way the report list shows them: bindings, the coordinates
// as 16-bit whole numbers, and each column as its list text (the moon flag as "True"/"False", the date
// day first, whole REALs without ".0"). Shared by the loader of whole results and the page reader.
//
//   bindValues(stmt, query.bindings);                  // false: a binding failed or the count is wrong
//   coordinate(stmt, 1) == 5                           // nullopt for "сто"; 40000 reads as 40000
//   columnText(stmt, 5, buffer) == "03.02.2026 04:05:06"   // stored "2026-02-03 04:05:06"
#include "storage/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace talvir::browse::detail {

constexpr int kMoonColumn = 4;
constexpr int kDateColumn = 5;

// Binds values[0] to parameter `first`, and so on; false when a bind fails.
bool bindValues(sqlite3_stmt* stmt, const storage::Bindings& values, int first = 1);

// A coordinate column as a whole number. The program stores only 16-bit coordinates, but another tool may
// have written any number; such a row is still shown (its distance saturates), so one odd row never makes
// the whole query fail. nullopt when the column holds no number at all.
std::optional<std::int64_t> coordinate(sqlite3_stmt* stmt, int column);
// The same reading of a coordinate's list text (a marked entry's copy of a row): "5" and "5.0" read as 5.
std::optional<std::int64_t> coordinateText(std::string_view text);

// Column `column` of the current row as the list text of report field `field` (the moon and the date have
// their own forms). The view points into `spare` or into the statement's row and lives until the next step.
std::string_view columnText(sqlite3_stmt* stmt, int column, int field, std::string& spare);

// Finalizes a prepared statement when it goes out of scope.
class StatementGuard
{
public:
    explicit StatementGuard(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;
    ~StatementGuard();

private:
    sqlite3_stmt* m_stmt;
};

} // namespace talvir::browse::detail
