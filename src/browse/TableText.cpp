// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/TableText.h"

#include "common/Numbers.h"

namespace talvir::browse {
namespace {

// A plain decimal number as the archive writes numbers: optional minus, digits, an optional fraction and an
// optional exponent ("-150", "-2.5", "-1e+20").
bool isNumber(std::string_view t)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && isDigit(t[i]))
            ++i;
        return i > start;
    };
    if (i < t.size() && t[i] == '-')
        ++i;
    if (!digits())
        return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == t.size();
}

} // namespace

std::string spreadsheetSafe(std::string_view cell)
{
    if (cell.empty() || cell == "-" || cell == "--" || isNumber(cell))
        return std::string(cell);
    switch (cell.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return "'" + std::string(cell);
    default:
        return std::string(cell);
    }
}

void appendCsvRow(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += ',';
        const std::string cell = spreadsheetSafe(cells[i]);
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            out += cell;
            continue;
        }
        out += '"';
        for (const char c : cell) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

void appendTabRow(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += '\t';
        for (const char c : spreadsheetSafe(cells[i]))
            out += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    out += '\n';
}

} // namespace talvir::browse
