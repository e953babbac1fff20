// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ReportStore.h"

#include "storage/ColumnValues.h"
#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/SpareIndexes.h"
#include "storage/Transaction.h"

#include <sqlite3.h>

#include <array>
#include <optional>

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

// The insert's ending where the report key exists: a report the archive holds already is left as it is.
constexpr const char* kSkipStoredSql =
    " ON CONFLICT (Uni, GalaxyID, SolarsystemID, PlanetID, PlanetName, date) DO NOTHING";

constexpr const char* kSaveCacheSql = "PRAGMA cache_size = -262144"; // KiB: 256 MiB at most

// The planner's statistics, sampled: without them a query on one player walks the date index of the whole
// universe instead of the nickname index. A sample of 400 rows per index costs milliseconds even on a large
// archive. They are taken inside the save's transaction, so the save commits (and syncs) once; a failure here
// undoes only the statistics, never the reports.
void refreshStatistics(Connection& db)
{
    db.exec("SAVEPOINT statistics");
    try {
        db.exec("PRAGMA analysis_limit=400; ANALYZE planet;");
    } catch (const Error&) {
        db.exec("ROLLBACK TO statistics");
    }
    db.exec("RELEASE statistics");
}

} // namespace

intake::SaveCounts ReportStore::saveBatch(std::span<const intake::ReportRecord> records) const
{
    Connection db = Connection::openExisting(m_file);
    // Room for every page a large batch changes: a cache that fills up before the commit writes its pages out
    // early, each time behind an fsync of the journal. The pages are only taken as the save needs them.
    db.exec(kSaveCacheSql);
    // The check and the insert run under the write lock that BEGIN IMMEDIATE takes, so a second program saving
    // the same page waits and then finds these rows: this holds also for an archive without the unique index.
    Transaction tx(db);
    if (!records.empty())
        dropSpareIndexes(db); // in this transaction: a save that fails keeps them
    const intake::SaveCounts saved = saveReports(db, records);
    if (saved.stored > 0)
        refreshStatistics(db);
    tx.commit();
    return saved;
}

intake::SaveCounts saveReports(Connection& db, std::span<const intake::ReportRecord> records)
{
    // Where the unique report key exists the insert itself finds a report the archive holds, in the one descent
    // of the key it makes anyway, and leaves it (sqlite3_changes 0). Without the key each report is looked up
    // first.
    const bool keyed = hasReportKey(db);
    Statement insert = db.prepare(insertReportSql("planet") + (keyed ? kSkipStoredSql : ""));
    std::optional<Statement> stored;
    if (!keyed)
        stored.emplace(db.prepare("SELECT 1 FROM planet WHERE Uni = ?1 AND GalaxyID = ?2 AND SolarsystemID = ?3"
                                  " AND PlanetID = ?4 AND PlanetName = ?5 AND date = ?6 LIMIT 1"));
    std::array<int, intake::kFieldCount + 1> keySlot{}; // by column: its parameter in `stored`, 0 for none
    for (std::size_t k = 0; k < std::size(kReportKeyFields); ++k)
        keySlot[static_cast<std::size_t>(kReportKeyFields[k])] = static_cast<int>(k) + 1;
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
            // The key as the columns hold it (the date converted), so "05.06.2026" finds "2026-05-06".
            if (const int k = keySlot[static_cast<std::size_t>(j)]; stored && k > 0)
                stored->bind(k, *value);
        }
        bool known = false;
        if (stored) {
            known = stored->step();
            stored->reset();
        }
        if (!known) {
            insert.step();
            insert.reset();
            known = db.changes() == 0;
        }
        ++(known ? saved.skipped : saved.stored);
    }
    return saved;
}

std::vector<std::string> ReportStore::distinctValues(Column column, std::int64_t uni) const
{
    const std::string name = columnSqlName(column);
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

std::vector<ReportStore::StoredReport> ReportStore::readReports(std::int64_t afterId, std::size_t limit,
                                                                std::optional<std::int64_t> uni) const
{
    std::string columns;
    for (int j = 1; j <= intake::kFieldCount; ++j)
        columns += ", \"" + std::string(intake::columnName(j)) + "\"";
    Connection db = Connection::openExisting(m_file);
    Statement query = db.prepare("SELECT ID" + columns + " FROM planet WHERE ID > ?1" + (uni ? " AND Uni = ?3" : "") +
                                 " ORDER BY ID LIMIT ?2");
    query.bind(1, afterId);
    query.bind(2, static_cast<std::int64_t>(limit));
    if (uni)
        query.bind(3, *uni);
    std::vector<StoredReport> reports;
    while (query.step()) {
        StoredReport report{query.integer(0), {}};
        report.values.reserve(intake::kFieldCount);
        for (int j = 1; j <= intake::kFieldCount; ++j)
            report.values.push_back(query.value(j));
        reports.push_back(std::move(report));
    }
    return reports;
}

} // namespace talvir::storage
