// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON strings for talvir-cli's output. Quotes, backslashes and control characters are escaped; other UTF-8
// passes through unchanged.
//
//   jsonString("Ва\"ся\t") == R"("Ва\"ся\t")"
#include <string>
#include <string_view>

namespace talvir::cli {

// `text` as a quoted JSON string.
std::string jsonString(std::string_view text);
// The same, appended to `out`.
void appendJsonString(std::string& out, std::string_view text);

} // namespace talvir::cli
