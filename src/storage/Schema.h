// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five tables of the archive in their binding column order, as STRICT tables, with the indexes the report
// queries use. planet and meplanet share their columns: ID, then the 78 report columns. A new archive also
// carries the unique index over what makes two stored reports the same report, which also serves the queries by
// coordinates and by planet; an archive made before it gets it only when its copies are removed (ReportCopies),
// and opens without it.
//
//   createSchema(db);                    // only ever on a file the program has just created
//   schemaMismatch(db) == std::nullopt   // every table there, every column in place with its kind
//   schemaMismatch(foreign) == "planet"  // the first table that is missing or shaped otherwise
//   schemaExtra(db) == std::nullopt      // no trigger, no view
#include "intake/ReportRecord.h"
#include "storage/Connection.h"

#include <optional>
#include <string>
#include <vector>

namespace talvir::storage {

struct ColumnSpec
{
    std::string name;
    std::string type; // INTEGER, REAL or TEXT
    bool key = false; // INTEGER PRIMARY KEY
};

struct TableSpec
{
    std::string name;
    std::vector<ColumnSpec> columns;
};

// The same report pasted twice: universe, coordinates, planet name and report date.
inline constexpr intake::Field kReportKeyFields[] = {intake::Field::Uni,           intake::Field::GalaxyID,
                                                     intake::Field::SolarsystemID, intake::Field::PlanetID,
                                                     intake::Field::PlanetName,    intake::Field::date};
inline constexpr const char* kReportKeyIndex = "planet_report_key";
inline constexpr const char* kReportKeyIndexSql =
    "CREATE UNIQUE INDEX planet_report_key ON planet (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date)";

// planet, uni, meplanet, metka, Properties.
const std::vector<TableSpec>& schemaTables();

// The table of the marked list, made by the program only when the first report is marked (so an archive
// that is only read is never written): Position (the order), Number, Origin, then the 79 texts of the
// entry's row copy, ReportID, the record fields 1..77 by their column names and Distance. All TEXT but the
// first two, so every text comes back exactly as it was shown.
const TableSpec& markedTable();
// CREATE TABLE IF NOT EXISTS for markedTable().
std::string createMarkedTableSql();

// Tables, indexes and the settings row, in one transaction.
void createSchema(Connection& db);

// The name of the first table that is missing or whose columns differ in name (case aside), order or kind;
// the marked list's table may be missing, but when it is there it must have its shape.
std::optional<std::string> schemaMismatch(Connection& db);

// What else the file holds that the program never makes (a trigger or a view), in words for the refusal:
// "к таблице «planet» привязан триггер «swallow»"; nullopt for the program's own archive.
std::optional<std::string> schemaExtra(Connection& db);

} // namespace talvir::storage
