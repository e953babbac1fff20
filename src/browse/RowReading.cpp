#include "browse/RowReading.h"

#include "common/Numbers.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace talvir::browse::detail {

StatementGuard::~StatementGuard()
{
    sqlite3_finalize(m_stmt);
}

bool bindValues(sqlite3_stmt* stmt, const storage::Bindings& values, int first)
{
    int index = first;
    for (const storage::Value& value : values) {
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<std::int64_t>(&value))
            rc = sqlite3_bind_int64(stmt, index, *i);
        else if (const auto* d = std::get_if<double>(&value))
            rc = sqlite3_bind_double(stmt, index, *d);
        else if (const auto* s = std::get_if<std::string>(&value))
            rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK)
            return false;
        ++index;
    }
    return true;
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

std::optional<std::int64_t> coordinate(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, column);
    case SQLITE_FLOAT:
        return wholeNumber(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return coordinateText(
            std::string_view(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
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

std::string_view columnText(sqlite3_stmt* stmt, int column, int field, std::string& spare)
{
    auto integerText = [&](std::int64_t v) {
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        (void)ec;
        spare.assign(buffer, static_cast<std::size_t>(end - buffer));
        return std::string_view(spare);
    };
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_column_int64(stmt, column);
        if (field == kMoonColumn)
            return v != 0 ? "True" : "False";
        return integerText(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        if (field == kMoonColumn)
            return v != 0.0 ? "True" : "False";
        if (v == std::floor(v) && std::fabs(v) < 1e18)
            return integerText(static_cast<std::int64_t>(v));
        spare = formatNumber(v);
        return spare;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
        const std::string_view text(data ? data : "", data ? size : 0);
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

} // namespace talvir::browse::detail
