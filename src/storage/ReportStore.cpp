// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ReportStore.h"

#include "common/DateTime.h"
#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/Transaction.h"

#include <sqlite3.h>

namespace talvir::storage {

namespace {

std::string insertReportSql(const char* table)
{
    std::string columns, parameters;
    for (int j = 1; j <= intake::kFieldCount; ++j) {
        columns += (j > 1 ? ", \"" : "\"") + std::string(intake::columnName(j)) + "\"";
        parameters += (j > 1 ? ", ?" : "?") + std::to_string(j);
    }
    return "INSERT INTO " + std::string(table) + " (" + columns + ") VALUES (" + parameters + ")";
}

const char* columnSql(ReportStore::Column column)
{
    switch (column) {
    case ReportStore::Column::Alliance:
        return "aliance";
    case ReportStore::Column::Nickname:
        return "nic";
    case ReportStore::Column::Mark:
        break;
    }
    return "metka";
}

// The planner's statistics, sampled: without them a query on one player walks the date index of the whole
// universe instead of the nickname index. A sample of 400 rows per index costs milliseconds even on a large
// archive. The reports are already stored, so a failure here is of no consequence.
void refreshStatistics(Connection& db)
{
    try {
        db.exec("PRAGMA analysis_limit=400; ANALYZE planet;");
    } catch (const Error&) {
    }
}

} // namespace

intake::SaveCounts ReportStore::saveBatch(const std::vector<intake::ReportRecord>& records) const
{
    Connection db = Connection::openExisting(m_file);
    // The check and the insert run under the write lock that BEGIN IMMEDIATE takes, so a second program saving
    // the same page waits and then finds these rows: this holds also for an archive without the unique index.
    Transaction tx(db);
    const intake::SaveCounts saved = saveReports(db, records);
    tx.commit();
    if (saved.stored > 0)
        refreshStatistics(db);
    return saved;
}

intake::SaveCounts saveReports(Connection& db, const std::vector<intake::ReportRecord>& records)
{
    using intake::Field;
    constexpr Field kKey[] = {Field::Uni,      Field::GalaxyID,   Field::SolarsystemID,
                              Field::PlanetID, Field::PlanetName, Field::date};
    Statement insert = db.prepare(insertReportSql("planet"));
    Statement stored = db.prepare("SELECT 1 FROM planet WHERE Uni = ?1 AND GalaxyID = ?2 AND SolarsystemID = ?3"
                                  " AND PlanetID = ?4 AND PlanetName = ?5 AND date = ?6 LIMIT 1");
    intake::SaveCounts saved;
    for (std::size_t i = 0; i < records.size(); ++i) {
        for (int j = 1; j <= intake::kFieldCount; ++j) {
            const std::string& text = records[i].at(j);
            const auto value = columnValue(reportColumnKind(j), text);
            if (!value)
                throw Error(SQLITE_MISMATCH, "report " + std::to_string(i + 1) + ", column " +
                                                 std::string(intake::columnName(j)) + ": cannot store \"" + text +
                                                 "\"");
            insert.bind(j, *value);
        }
        // The key as the columns hold it (the date converted), so "05.06.2026" finds "2026-05-06".
        for (int k = 0; k < 6; ++k) {
            const int j = static_cast<int>(kKey[k]);
            stored.bind(k + 1, *columnValue(reportColumnKind(j), records[i].at(j)));
        }
        const bool known = stored.step();
        stored.reset();
        if (known) {
            ++saved.skipped;
            continue;
        }
        insert.step();
        insert.reset();
        ++saved.stored;
    }
    return saved;
}

std::vector<std::string> ReportStore::distinctValues(Column column, std::int64_t uni) const
{
    const std::string name = columnSql(column);
    // Equal texts under the collation (letter case aside) stay separate values, next to each other.
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare("SELECT DISTINCT " + name + " FROM planet WHERE Uni = ?1 AND " + name +
                                 " IS NOT NULL ORDER BY " + name + " COLLATE russian, " + name);
    query.bind(1, uni);
    std::vector<std::string> values;
    while (query.step())
        values.push_back(query.text(0));
    return values;
}

namespace {

// The reports a clean-up removes, for its DELETE and for the COUNT(*) asked before: ?1 the universe, ?2 the
// moment in "YYYY-MM-DD HH:MM:SS" (text order is time order) where one is given.
constexpr const char* kOfUniverse = " FROM planet WHERE Uni = ?1";
constexpr const char* kOfUniverseBefore = " FROM planet WHERE Uni = ?1 AND date < ?2";

std::string checkedMoment(const std::string& moment)
{
    const auto cutoff = DateTime::parseSql(moment);
    if (!cutoff)
        throw Error(SQLITE_MISMATCH, "not a date and time: \"" + moment + "\"");
    return cutoff->sqlText();
}

} // namespace

std::int64_t ReportStore::deleteAll(std::int64_t uni) const
{
    Connection db = Connection::openExisting(m_file);
    Statement del = db.prepare(std::string("DELETE") + kOfUniverse);
    del.bind(1, uni);
    del.step();
    return db.changes();
}

std::int64_t ReportStore::deleteDatedBefore(std::int64_t uni, const std::string& moment) const
{
    const std::string cutoff = checkedMoment(moment);
    Connection db = Connection::openExisting(m_file);
    Statement del = db.prepare(std::string("DELETE") + kOfUniverseBefore);
    del.bind(1, uni);
    del.bind(2, cutoff);
    del.step();
    return db.changes();
}

std::int64_t ReportStore::count(std::int64_t uni) const
{
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare(std::string("SELECT COUNT(*)") + kOfUniverse);
    query.bind(1, uni);
    query.step();
    return query.integer(0);
}

std::int64_t ReportStore::countDatedBefore(std::int64_t uni, const std::string& moment) const
{
    const std::string cutoff = checkedMoment(moment);
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare(std::string("SELECT COUNT(*)") + kOfUniverseBefore);
    query.bind(1, uni);
    query.bind(2, cutoff);
    query.step();
    return query.integer(0);
}

} // namespace talvir::storage
