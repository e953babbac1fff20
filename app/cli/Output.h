// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing talvir-cli's standard output: tab-separated lines whose values cannot break a line apart, and
// output that did not get through (a full disk, a closed pipe) treated as the failure it is.
//
//   std::cout << escapeField("a\tb") << "\n";   // a\tb written as the four characters a \ t b
//   if (!outputWritten()) return 1;            // message already on standard error
//   logFailure("clean", e.what());             // after the user's message: talvir: clean: disk I/O error
#include <string>
#include <string_view>

namespace talvir::cli {

// A tab, CR and LF become "\t", "\r", "\n", and a backslash "\\", so every line keeps its fields.
std::string escapeField(std::string_view text);
// The same appended to `out`.
void appendEscaped(std::string& out, std::string_view text);

// Flushes standard output; false (with "Не удалось записать стандартный вывод." on standard error) when
// anything written to it was lost.
bool outputWritten();

// After the user's message of a caught failure, the developer's line on standard error:
// `talvir: <operation>: <cause>`, without passwords (common/FailureLine.h).
void logFailure(std::string_view operation, std::string_view cause);

} // namespace talvir::cli
