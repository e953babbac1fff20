// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/RowReading.h"

#include "common/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace talvir::browse::detail {

storage::Statement prepareQuery(storage::Connection& connection, const std::string& sql,
                                const storage::Bindings& values, int leastColumns)
{
    storage::Statement stmt = connection.prepare(sql);
    if (stmt.parameterCount() != static_cast<int>(values.size()))
        throw storage::Error(storage::kGenericError, "the query names " + std::to_string(stmt.parameterCount()) +
                                                         " parameters, " + std::to_string(values.size()) + " given");
    stmt.bindAll(values);
    if (stmt.columnCount() < leastColumns)
        throw storage::Error(storage::kGenericError, "the report table lacks columns");
    return stmt;
}

namespace {

// A 64-bit whole number from a double: rounded, and taken to the nearest end when beyond 64 bits.
std::optional<std::int64_t> wholeNumber(double v)
{
    if (std::isnan(v))
        return std::nullopt;
    v = roundHalfEven(v);
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

} // namespace

template <class Row> std::optional<std::int64_t> coordinate(const Row& stmt, int column)
{
    switch (stmt.type(column)) {
    case storage::ColumnType::Integer:
        return stmt.integer(column);
    case storage::ColumnType::Real:
        return wholeNumber(stmt.real(column));
    case storage::ColumnType::Text:
        return coordinateText(stmt.textView(column));
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> coordinateText(std::string_view text)
{
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
        return v;
    const auto decimal = parseDecimal(text);
    return decimal ? wholeNumber(*decimal) : std::nullopt;
}

template <class Row> std::string_view columnText(const Row& stmt, int column, int field, std::string& spare)
{
    auto integerText = [&](std::int64_t v) {
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        (void)ec;
        spare.assign(buffer, static_cast<std::size_t>(end - buffer));
        return std::string_view(spare);
    };
    switch (stmt.type(column)) {
    case storage::ColumnType::Integer: {
        const std::int64_t v = stmt.integer(column);
        if (field == kMoonColumn)
            return v != 0 ? "True" : "False";
        return integerText(v);
    }
    case storage::ColumnType::Real: {
        const double v = stmt.real(column);
        if (field == kMoonColumn)
            return v != 0.0 ? "True" : "False";
        if (v == std::floor(v) && std::fabs(v) < 1e18)
            return integerText(static_cast<std::int64_t>(v));
        spare = formatNumber(v);
        return spare;
    }
    case storage::ColumnType::Text:
    case storage::ColumnType::Blob: {
        const std::string_view text = stmt.textView(column);
        // The database holds "YYYY-MM-DD HH:MM:SS"; the list shows "DD.MM.YYYY HH:MM:SS".
        if (field == kDateColumn && text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ') {
            spare.assign(text.substr(8, 2));
            spare += '.';
            spare += text.substr(5, 2);
            spare += '.';
            spare += text.substr(0, 4);
            spare += text.substr(10);
            return spare;
        }
        return text;
    }
    default:
        return {};
    }
}

template std::optional<std::int64_t> coordinate(const storage::Statement&, int);
template std::optional<std::int64_t> coordinate(const storage::ServerRows&, int);
template std::string_view columnText(const storage::Statement&, int, int, std::string&);
template std::string_view columnText(const storage::ServerRows&, int, int, std::string&);

} // namespace talvir::browse::detail
