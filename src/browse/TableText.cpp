// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/TableText.h"

#include "common/Numbers.h"

#include <algorithm>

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

// Whether a spreadsheet would evaluate the cell (it then gets a leading apostrophe).
bool computes(std::string_view cell)
{
    if (cell.empty() || cell == "-" || cell == "--")
        return false;
    switch (cell.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return !isNumber(cell);
    default:
        return false;
    }
}

} // namespace

std::string spreadsheetSafe(std::string_view cell)
{
    return computes(cell) ? "'" + std::string(cell) : std::string(cell);
}

void appendCsvRow(std::string& out, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += ',';
        const std::string_view cell = cells[i];
        const bool apostrophe = computes(cell);
        if (std::none_of(cell.begin(), cell.end(),
                         [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
            if (apostrophe)
                out += '\'';
            out += cell;
            continue;
        }
        out += '"';
        if (apostrophe)
            out += '\'';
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
