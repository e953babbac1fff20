// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows of cells as text for a spreadsheet: CSV (RFC 4180, comma-separated, CRLF line ends) for files and
// tab-separated lines for the clipboard. Planet names and nicknames are chosen by other players, so a cell
// that a spreadsheet would take for a formula (one starting with =, +, -, @, a tab or a CR) gets a leading
// apostrophe and is read as text; a number such as "-150" (negative energy), the no-mark text "--" and the
// no-sections text "-" are left as they are, since none of them computes anything.
//
//   spreadsheetSafe("=1+2") == "'=1+2",  spreadsheetSafe("-150") == "-150",  spreadsheetSafe("--") == "--"
//   spreadsheetSafe("-") == "-",  spreadsheetSafe("-1+2") == "'-1+2"
//   appendCsvRow(out, {"O'Neil", "a,b", "say \"hi\""});   // out += "O'Neil,\"a,b\",\"say \"\"hi\"\"\"\r\n"
//   appendTabRow(out, {"a\tb", "c\nd"});                  // out += "a b\tc d\n"
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

// The byte-order mark that starts a CSV file, so spreadsheets read it as UTF-8 (Cyrillic intact).
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The cell with a leading apostrophe when a spreadsheet would evaluate it, else unchanged.
std::string spreadsheetSafe(std::string_view cell);

// One CSV record: each cell made spreadsheet-safe, quoted when it holds a comma, a quote, a CR or a LF
// (quotes doubled), cells joined by commas, ended by CRLF.
void appendCsvRow(std::string& out, const std::vector<std::string>& cells);

// One tab-separated line: each cell made spreadsheet-safe, its tabs, CRs and LFs turned into blanks, the
// cells joined by tabs, ended by LF.
void appendTabRow(std::string& out, const std::vector<std::string>& cells);

} // namespace talvir::browse
