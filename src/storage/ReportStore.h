// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements on the stored reports (table `planet`) outside the report query, every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   ReportStore reports(path);  reports.saveBatch(batch.records);   // all new rows or none: {stored, skipped}
#include "intake/IntakeSummary.h"
#include "intake/ReportRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvir::storage {

class Connection;

// saveBatch's check and append on a connection whose transaction the caller holds (a conversion that stores
// its reports in parts within one transaction).
intake::SaveCounts saveReports(Connection& db, const std::vector<intake::ReportRecord>& records);

class ReportStore
{
  public:
    explicit ReportStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // Appends the records in order in one transaction, except those the archive holds already: a report is
    // the same report when universe, coordinates, planet name and report date agree (kReportKeyIndex), and a
    // report given twice in one batch is stored once. A text that does not convert to its column's kind
    // (empty, letters, a date that does not exist) throws Error and nothing is stored.
    intake::SaveCounts saveBatch(const std::vector<intake::ReportRecord>& records) const;
    // Distinct values of one column of the universe's reports, in the column's order (russian collation).
    enum class Column { Alliance, Nickname, Mark };
    std::vector<std::string> distinctValues(Column column, std::int64_t uni) const;
    // The deletes return how many reports they removed (sqlite3_changes of their statement).
    std::int64_t deleteAll(std::int64_t uni) const;
    // Reports of `uni` dated before `moment` ("YYYY-MM-DD HH:MM:SS" local time).
    std::int64_t deleteDatedBefore(std::int64_t uni, const std::string& moment) const;
    std::int64_t count(std::int64_t uni) const;
    std::int64_t countDatedBefore(std::int64_t uni, const std::string& moment) const; // what the delete would remove

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
