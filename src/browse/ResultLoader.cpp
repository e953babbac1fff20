// Loading a report query into a ResultSet: one pass over the rows with typed column reads, so a row costs
// no heap allocation of its own.
#include "browse/ResultSet.h"

#include "common/Distance.h"
#include "common/Numbers.h"
#include "storage/Connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

namespace talvir::browse {

namespace {

constexpr int kLoadedColumns = 78; // ID and record fields 1..77; the universe column is not loaded
constexpr int kMoonColumn = 4;
constexpr int kDateColumn = 5;

class StatementGuard
{
public:
    explicit StatementGuard(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;
    ~StatementGuard() { sqlite3_finalize(m_stmt); }

private:
    sqlite3_stmt* m_stmt;
};

bool bindAll(sqlite3_stmt* stmt, const storage::Bindings& bindings)
{
    int index = 1;
    for (const storage::Value& value : bindings) {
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
    return sqlite3_bind_parameter_count(stmt) == static_cast<int>(bindings.size());
}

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

// A coordinate column as a whole number. The program stores only 16-bit coordinates, but another tool may
// have written any number; such a row is still shown (its distance saturates), so one odd row never makes
// the whole query fail. nullopt when the column holds no number at all.
std::optional<std::int64_t> coordinate(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, column);
    case SQLITE_FLOAT:
        return wholeNumber(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const std::string_view text(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
            return v;
        const auto decimal = parseDecimal(text);
        return decimal ? wholeNumber(*decimal) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::string_view integerText(std::int64_t v, char* buffer, std::size_t size)
{
    const auto [end, ec] = std::to_chars(buffer, buffer + size, v);
    (void)ec;
    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

// Appends column `column` of the current row as the text the report list works with.
void appendColumn(ResultSet& rows, sqlite3_stmt* stmt, int column, std::string& spare)
{
    char buffer[32];
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_column_int64(stmt, column);
        if (column == kMoonColumn)
            rows.appendField(v != 0 ? "True" : "False");
        else
            rows.appendField(integerText(v, buffer, sizeof buffer));
        return;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        if (column == kMoonColumn) {
            rows.appendField(v != 0.0 ? "True" : "False");
        } else if (v == std::floor(v) && std::fabs(v) < 1e18) {
            rows.appendField(integerText(static_cast<std::int64_t>(v), buffer, sizeof buffer));
        } else {
            spare = formatNumber(v);
            rows.appendField(spare);
        }
        return;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
        const std::string_view text(data ? data : "", data ? size : 0);
        // The database holds "YYYY-MM-DD HH:MM:SS"; the list shows "DD.MM.YYYY HH:MM:SS".
        if (column == kDateColumn && text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ') {
            char d[19];
            std::memcpy(d, text.data() + 8, 2);
            d[2] = '.';
            std::memcpy(d + 3, text.data() + 5, 2);
            d[5] = '.';
            std::memcpy(d + 6, text.data(), 4);
            std::memcpy(d + 10, text.data() + 10, 9);
            rows.appendField(std::string_view(d, sizeof d));
        } else {
            rows.appendField(text);
        }
        return;
    }
    default:
        rows.appendField({});
    }
}

} // namespace

LoadOutcome loadResult(const std::filesystem::path& db, const Query& query, const storage::OwnPlanetRow* ownPlanet,
                       const std::string& sortKey, const std::string& sortDirection)
{
    LoadOutcome out;
    if (!ownPlanet)
        return out;
    const auto g = parseInt16(ownPlanet->galaxy);
    const auto s = parseInt16(ownPlanet->system);
    const auto p = parseInt16(ownPlanet->position);
    if (!g || !s || !p)
        return out;

    const bool byDistance = sortKey == "По расстоянию";
    std::vector<std::int64_t> distances;
    ResultSet rows;
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(db, ec))
            return out;
        storage::Connection connection = storage::Connection::openExisting(db, true);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(connection.handle(), query.sql.c_str(), static_cast<int>(query.sql.size()), &stmt,
                               nullptr) != SQLITE_OK || !stmt) {
            sqlite3_finalize(stmt);
            return out;
        }
        StatementGuard guard(stmt);
        if (!bindAll(stmt, query.bindings) || sqlite3_column_count(stmt) < kLoadedColumns + 1)
            return out;

        std::string spare;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto rg = coordinate(stmt, 1);
            const auto rs = coordinate(stmt, 2);
            const auto rp = coordinate(stmt, 3);
            if (!rg || !rs || !rp)
                return out;
            rows.beginRow();
            for (int column = 0; column < kLoadedColumns; ++column)
                appendColumn(rows, stmt, column, spare);
            const std::int64_t distance = reportDistance(*g, *s, *p, *rg, *rs, *rp);
            char buffer[32];
            rows.appendField(integerText(distance, buffer, sizeof buffer));
            rows.endRow();
            if (byDistance)
                distances.push_back(distance);
        }
        if (rc != SQLITE_DONE)
            return out;
    } catch (const storage::Error&) {
        return out;
    }
    if (rows.size() == 0)
        return out;

    if (byDistance) {
        // Stable: rows at the same distance stay in the order the database gave them.
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (sortDirection == "По возрастанию")
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return distances[a] < distances[b]; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return distances[a] > distances[b]; });
        rows.reorder(order);
    }
    rows.shrinkToFit();
    out.ok = true;
    out.rows = std::move(rows);
    return out;
}

std::optional<RowCopy> loadRowById(const std::filesystem::path& db, std::int64_t id, std::int64_t uni,
                                   const storage::OwnPlanetRow& ownPlanet)
{
    const storage::Bindings key{id, uni};
    {
        // Told apart first, so an unknown ID is not mistaken for a row that failed to load.
        storage::Connection connection = storage::Connection::openExisting(db, true);
        storage::Statement count = connection.prepare("SELECT COUNT(*) FROM planet WHERE ID = ? AND Uni = ?");
        count.bindAll(key);
        if (!count.step() || count.integer(0) == 0)
            return std::nullopt;
    }
    const Query query{"SELECT * FROM planet WHERE ID = ? AND Uni = ?", key};
    const LoadOutcome out = loadResult(db, query, &ownPlanet, "", "");
    if (!out.ok || out.rows.size() != 1)
        throw storage::Error(SQLITE_ERROR, "Доклад " + std::to_string(id) + " не удалось прочитать.");
    return out.rows.copyRow(0);
}

} // namespace talvir::browse
