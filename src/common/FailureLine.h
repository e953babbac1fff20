// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line a caught failure leaves on standard error for the developer, while the user sees the fixed message:
// `talvir: <operation>: <cause>`, on one line, with any password taken out of the cause.
//
//   std::cerr << failureLine("import", e.what()) << "\n";   // talvir: import: disk I/O error
//   withoutSecrets("postgresql://ann:pw@host/db")            // "postgresql://ann:***@host/db"
#include <string>
#include <string_view>

namespace talvir::common {

// `text` with every `password=VALUE` (any case, quoted or not, spaces around `=`) written `password=***`
// and every `user:password@` before a host written `user:***@`.
std::string withoutSecrets(std::string_view text);

// operation + ": " + cause, without secrets, line breaks turned into spaces (the line without its "talvir: ",
// for a logger that writes that itself).
std::string failureMessage(std::string_view operation, std::string_view cause);

// "talvir: " + failureMessage(operation, cause).
std::string failureLine(std::string_view operation, std::string_view cause);

} // namespace talvir::common
