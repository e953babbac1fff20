// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Schema.h"

#include "intake/ReportRecord.h"
#include "storage/ColumnValues.h"
#include "storage/Transaction.h"

#include <algorithm>
#include <cctype>

namespace talvir::storage {

namespace {

std::vector<ColumnSpec> reportColumns()
{
    std::vector<ColumnSpec> columns{{"ID", "INTEGER", true}};
    for (int j = 1; j <= intake::kFieldCount; ++j)
        columns.push_back({std::string(intake::columnName(j)), sqlType(reportColumnKind(j)), false});
    return columns;
}

std::vector<TableSpec> makeTables()
{
    const auto report = reportColumns();
    return {
        {"planet", report},
        {"uni",
         {{"ID", "INTEGER", true},
          {"uni", "INTEGER", false},
          {"Speed", "INTEGER", false},
          {"JetDrive", "INTEGER", false},
          {"ImpulseDrive", "INTEGER", false},
          {"HyperspaceDrive", "INTEGER", false},
          {"NewDesign", "INTEGER", false}}},
        {"meplanet", report},
        {"metka",
         {{"Id", "INTEGER", true}, {"Metka", "TEXT", false}, {"Nic", "TEXT", false}, {"Uni", "INTEGER", false}}},
        {"Properties",
         {{"ID", "INTEGER", true},
          {"TimeUnit", "INTEGER", false},
          {"TimeAmount", "INTEGER", false},
          {"SelectionMode", "INTEGER", false},
          {"SelectionValue", "INTEGER", false},
          {"SortKey", "INTEGER", false},
          {"SortDirection", "INTEGER", false},
          {"HourOffset", "INTEGER", false}}},
    };
}

TableSpec makeMarkedTable()
{
    TableSpec table{"marked",
                    {{"Position", "INTEGER"}, {"Number", "INTEGER"}, {"Origin", "TEXT"}, {"ReportID", "TEXT"}}};
    for (int j = 1; j < intake::kFieldCount; ++j)
        table.columns.push_back({std::string(intake::columnName(j)), "TEXT"});
    table.columns.push_back({"Distance", "TEXT"});
    return table;
}

std::string createTableSql(const TableSpec& table, const char* create = "CREATE TABLE ")
{
    std::string sql = create + table.name + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const auto& c = table.columns[i];
        sql += (i ? ", " : "") + std::string("\"") + c.name + "\" " + c.type;
        // AUTOINCREMENT: a deleted report's ID is never handed to a later one, as the old autonumber keys.
        if (c.key)
            sql += " PRIMARY KEY AUTOINCREMENT";
    }
    return sql + ") STRICT";
}

// The queries filter every report by universe first; date, nickname and mark come next. Coordinates, a
// planet's reports over time and the duplicate check are served by the report key (kReportKeyIndexSql).
constexpr const char* kIndexes = R"sql(
CREATE INDEX planet_uni_date ON planet (Uni, date);
CREATE INDEX planet_uni_nic ON planet (Uni, nic);
CREATE INDEX planet_uni_metka ON planet (Uni, metka);
CREATE UNIQUE INDEX uni_number ON uni (uni);
CREATE INDEX meplanet_uni ON meplanet (Uni, ID);
CREATE INDEX metka_uni_nic ON metka (Uni, Nic);
)sql";

constexpr const char* kSettingsRow = "INSERT INTO Properties (ID, TimeUnit, TimeAmount, SelectionMode, SelectionValue,"
                                     " SortKey, SortDirection, HourOffset) VALUES (1, 0, 1, 3, 20001, 1, 1, 0)";

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Whether the table has exactly the columns of `table`; a missing table passes when `mayBeMissing`.
bool sameShape(Connection& db, const TableSpec& table, bool mayBeMissing)
{
    // table_info has one row per column: cid, name, type, notnull, dflt_value, pk.
    Statement info = db.prepare("SELECT name, type, pk FROM pragma_table_info(?1)");
    info.bind(1, table.name);
    std::size_t i = 0;
    bool same = true;
    while (info.step()) {
        if (i >= table.columns.size()) {
            same = false;
            break;
        }
        const auto& want = table.columns[i++];
        if (lower(info.text(0)) != lower(want.name) || lower(info.text(1)) != lower(want.type) ||
            (info.integer(2) != 0) != want.key) {
            same = false;
            break;
        }
    }
    return (same && i == table.columns.size()) || (same && mayBeMissing && i == 0);
}

} // namespace

const std::vector<TableSpec>& schemaTables()
{
    static const std::vector<TableSpec> tables = makeTables();
    return tables;
}

void createSchema(Connection& db)
{
    Transaction tx(db);
    for (const auto& table : schemaTables())
        db.exec(createTableSql(table));
    db.exec(kIndexes);
    db.exec(kReportKeyIndexSql);
    db.exec(kSettingsRow);
    tx.commit();
}

const TableSpec& markedTable()
{
    static const TableSpec table = makeMarkedTable();
    return table;
}

std::string createMarkedTableSql()
{
    return createTableSql(markedTable(), "CREATE TABLE IF NOT EXISTS ");
}

std::optional<std::string> schemaMismatch(Connection& db)
{
    for (const auto& table : schemaTables())
        if (!sameShape(db, table, false))
            return table.name;
    if (!sameShape(db, markedTable(), true))
        return markedTable().name;
    return std::nullopt;
}

std::optional<std::string> schemaExtra(Connection& db)
{
    // The program makes neither triggers nor views. A trigger may swallow or change what is stored (so an import
    // would count rows that never stayed), and a view may stand in for a table: either makes the file foreign.
    Statement extra = db.prepare("SELECT type, name, tbl_name FROM sqlite_schema WHERE type IN ('trigger', 'view')"
                                 " ORDER BY type, name LIMIT 1");
    if (!extra.step())
        return std::nullopt;
    if (extra.text(0) == "trigger")
        return "к таблице «" + extra.text(2) + "» привязан триггер «" + extra.text(1) + "»";
    return "в нём есть представление «" + extra.text(1) + "»";
}

} // namespace talvir::storage
