// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failure every storage call throws: SQLite's message with its result code, so a caller can tell a
// duplicate key from a broken file.
//
//   catch (const Error& e) { if (e.code() == kUniqueViolation) ...; }
#include <stdexcept>
#include <string>

namespace talvir::storage {

// The SQLite result codes callers tell apart or throw themselves (held equal to <sqlite3.h> in Statement.cpp).
inline constexpr int kGenericError = 1;       // SQLITE_ERROR: our own checks
inline constexpr int kTypeMismatch = 20;      // SQLITE_MISMATCH: a stored value of a type that cannot be read
inline constexpr int kUniqueViolation = 2067; // SQLITE_CONSTRAINT_UNIQUE

class Error : public std::runtime_error
{
  public:
    Error(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const noexcept { return m_code; } // SQLite's result code, or SQLITE_ERROR for our own checks

  private:
    int m_code;
};

} // namespace talvir::storage
