// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ServerReportStore.h"

#include "storage/ColumnValues.h"
#include "storage/ServerSchema.h"
#include "storage/ServerTransaction.h"

#include <array>
#include <charconv>
#include <variant>

namespace talvir::storage {

namespace {

int fieldIndex(intake::Field field)
{
    return static_cast<int>(field);
}

// INSERT of a whole batch in one statement: each report column's values over the batch bound as one array
// ($j holds column j of every report, in page order), unnested side by side, so the statement is of the same
// few hundred bytes whatever the batch's size and the server parses and plans it once. The rows are inserted in
// page order (the IDs follow it). The mark column takes the server's mark of the report's player where it keeps
// one, so a report saved with an old or a local mark does not contradict the marks every member sees.
std::string insertSql()
{
    std::string columns, arrays, picked;
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        const std::string name(intake::columnName(j));
        const char* comma = j > 1 ? ", " : "";
        columns += comma + name;
        arrays += comma + ("$" + std::to_string(j) + "::" + serverColumnType(reportColumnKind(j)) + "[]");
        picked += comma + (j == fieldIndex(intake::Field::metka) ? "coalesce(m.Metka, r." + name + ")" : "r." + name);
    }
    return "INSERT INTO planet (" + columns + ") SELECT " + picked + " FROM unnest(" + arrays +
           ") WITH ORDINALITY AS r(" + columns +
           ", batch_order) LEFT JOIN metka m ON m.Uni = r.Uni AND m.Nic = r.nic ORDER BY r.batch_order"
           " ON CONFLICT (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date) DO NOTHING";
}

// Column `column` (0-based) of every row as the text of a PostgreSQL array: numbers as the connection sends a
// single value, texts in double quotes with '"' and a backslash escaped, SQL NULL as NULL.
std::string columnArray(std::span<const Bindings> rows, std::size_t column)
{
    std::string text = "{";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            text += ',';
        const Value& v = rows[r].at(column);
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            text += std::to_string(*n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            std::array<char, 32> buffer{};
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *d).ptr;
            text.append(buffer.data(), end);
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            text += '"';
            for (const char c : *s) {
                if (c == '"' || c == '\\')
                    text += '\\';
                text += c;
            }
            text += '"';
        } else {
            text += "NULL";
        }
    }
    return text + "}";
}

// The record's texts as its columns' values; a text that does not convert fails the whole batch before the
// server is asked anything.
Bindings rowValues(const intake::ReportRecord& record, std::size_t index)
{
    Bindings values;
    values.reserve(intake::kFieldCount);
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        const std::string& text = record.at(j);
        auto value = columnValue(reportColumnKind(j), text);
        if (!value)
            throw Error(kTypeMismatch, "report " + std::to_string(index + 1) + ", column " +
                                           std::string(intake::columnName(j)) + ": cannot store \"" + text + "\"");
        values.push_back(std::move(*value));
    }
    return values;
}

// The advisory lock every save holds for its transaction ("talvir" in ASCII): saves of the alliance archive run
// one after the other. Members save overlapping pages in either order; two saves side by side would each wait
// for a report the other inserted first and end in a deadlock, again on every retry. One after the other
// they never wait on a report, and each batch gets its IDs in one run. Readers never wait for it.
constexpr std::int64_t kSaveLock = 0x74616c766972;

constexpr const char* kOfUniverse = " FROM planet WHERE Uni = $1";
constexpr const char* kOfUniverseBefore = " FROM planet WHERE Uni = $1 AND date < $2::text";

} // namespace

intake::SaveCounts ServerReportStore::saveBatch(std::span<const intake::ReportRecord> records) const
{
    std::vector<Bindings> rows;
    rows.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        rows.push_back(rowValues(records[i], i));
    return saveRows(rows);
}

intake::SaveCounts ServerReportStore::saveRows(std::span<const Bindings> rows) const
{
    if (rows.empty())
        return {};
    Bindings arrays;
    arrays.reserve(intake::kFieldCount);
    for (std::size_t j = 0; j < static_cast<std::size_t>(intake::kFieldCount); ++j)
        arrays.emplace_back(columnArray(rows, j));
    static const std::string sql = insertSql();
    return inServerTransaction(*m_server, [&] {
        m_server->exec("SELECT pg_advisory_xact_lock($1)", {kSaveLock});
        intake::SaveCounts saved;
        saved.stored = m_server->exec(sql, arrays).affected();
        saved.skipped = static_cast<std::int64_t>(rows.size()) - saved.stored;
        return saved;
    });
}

std::vector<std::string> ServerReportStore::distinctValues(Column column, std::int64_t uni) const
{
    const std::string name = columnSqlName(column);
    const ServerResult result =
        m_server->exec("SELECT v FROM (SELECT DISTINCT " + name + " AS v FROM planet WHERE Uni = $1 AND " + name +
                           " IS NOT NULL) d ORDER BY v COLLATE talvir_ru, v COLLATE \"C\"",
                       {uni});
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(result.rows()));
    for (int i = 0; i < result.rows(); ++i)
        values.emplace_back(result.text(i, 0));
    return values;
}

std::int64_t ServerReportStore::deleteAll(std::int64_t uni) const
{
    return m_server->exec(std::string("DELETE") + kOfUniverse, {uni}).affected();
}

std::int64_t ServerReportStore::deleteDatedBefore(std::int64_t uni, const std::string& moment) const
{
    const std::string cutoff = checkedMoment(moment);
    return m_server->exec(std::string("DELETE") + kOfUniverseBefore, {uni, cutoff}).affected();
}

std::int64_t ServerReportStore::count(std::int64_t uni) const
{
    return m_server->exec(std::string("SELECT count(*)") + kOfUniverse, {uni}).integer(0, 0);
}

std::int64_t ServerReportStore::countDatedBefore(std::int64_t uni, const std::string& moment) const
{
    const std::string cutoff = checkedMoment(moment);
    return m_server->exec(std::string("SELECT count(*)") + kOfUniverseBefore, {uni, cutoff}).integer(0, 0);
}

std::optional<ReportAdded> ServerReportStore::added(const StoredReportKey& key) const
{
    const ServerResult found = m_server->exec(
        "SELECT sender, floor(extract(epoch FROM received))::bigint FROM planet WHERE ID = $1 AND Uni = $2"
        " AND GalaxyID = $3 AND SolarsystemID = $4 AND PlanetID = $5 AND PlanetName = $6 AND date = $7",
        {key.id, key.uni, key.galaxy, key.system, key.position, key.planetName, key.date});
    if (found.rows() == 0)
        return std::nullopt;
    return ReportAdded{std::string(found.text(0, 0)), found.integer(0, 1)};
}

} // namespace talvir::storage
