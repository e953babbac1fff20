// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ColumnValues.h"

#include "common/DateTime.h"
#include "common/Numbers.h"
#include "intake/ReportRecord.h"

#include <charconv>
#include <cmath>

namespace talvir::storage {

namespace {

using intake::Field;

// Reads 1..maxDigits digits at `pos`; moves `pos` past them.
bool readDigits(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits, int& out)
{
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end]) && end - pos < maxDigits)
        ++end;
    if (end - pos < minDigits || (end < text.size() && isDigit(text[end])))
        return false;
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

ColumnKind reportColumnKind(int field)
{
    switch (static_cast<Field>(field)) {
    case Field::date:
        return ColumnKind::Date;
    case Field::nic:
    case Field::aliance:
    case Field::metka:
    case Field::PlanetName:
        return ColumnKind::Text;
    case Field::AssaultPower:
    case Field::DefencePower:
        return ColumnKind::Real;
    default:
        return ColumnKind::Integer;
    }
}

const char* sqlType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
        return "INTEGER";
    case ColumnKind::Real:
        return "REAL";
    default:
        return "TEXT";
    }
}

std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt; // letters, blanks, or beyond 64 bits
    return value;
}

std::optional<double> fractionalNumber(std::string_view text)
{
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t')
        return std::nullopt;
    const auto value = parseDecimal(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<std::string> reportDate(std::string_view text)
{
    if (const auto sql = DateTime::parseSql(text))
        return sql->sqlText();
    std::size_t pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const bool read = readDigits(text, pos, 1, 2, month) && expect(text, pos, '.') &&
                      readDigits(text, pos, 1, 2, day) && expect(text, pos, '.') && readDigits(text, pos, 4, 4, year) &&
                      expect(text, pos, ' ') && readDigits(text, pos, 1, 2, hour) && expect(text, pos, ':') &&
                      readDigits(text, pos, 2, 2, minute) && expect(text, pos, ':') &&
                      readDigits(text, pos, 2, 2, second) && pos == text.size();
    if (!read)
        return std::nullopt;
    const auto date = DateTime::make(year, month, day, hour, minute, second);
    if (!date)
        return std::nullopt;
    return date->sqlText();
}

std::optional<std::int64_t> typedWholeNumber(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value)
        return std::nullopt;
    const double rounded = roundHalfEven(*value);
    // Beyond 2^53 a double no longer holds every whole number; no level or coordinate comes near it.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

std::optional<Value> columnValue(ColumnKind kind, std::string_view text)
{
    switch (kind) {
    case ColumnKind::Integer:
        if (const auto v = wholeNumber(text))
            return Value(*v);
        return std::nullopt;
    case ColumnKind::Real:
        if (const auto v = fractionalNumber(text))
            return Value(*v);
        return std::nullopt;
    case ColumnKind::Date:
        if (auto v = reportDate(text))
            return Value(std::move(*v));
        return std::nullopt;
    case ColumnKind::Text:
        break;
    }
    return Value(std::string(text));
}

} // namespace talvir::storage
