// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements on the stored reports (table `planet`) outside the report query, every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   ReportStore reports(path);  reports.saveBatch(batch.records);   // all new rows or none: {stored, skipped}
#include "intake/IntakeSummary.h"
#include "intake/ReportRecord.h"
#include "storage/ReportArchive.h"
#include "storage/Statement.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace talvir::storage {

class Connection;

// saveBatch's check and append on a connection whose transaction the caller holds (a conversion that stores
// its reports in parts within one transaction).
intake::SaveCounts saveReports(Connection& db, std::span<const intake::ReportRecord> records);

class ReportStore : public ReportArchive
{
  public:
    explicit ReportStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // Appends the records in order in one transaction, except those the archive holds already: a report is
    // the same report when universe, coordinates, planet name and report date agree (kReportKeyIndex), and a
    // report given twice in one batch is stored once. A text that does not convert to its column's kind
    // (empty, letters, a date that does not exist) throws Error and nothing is stored. In the same transaction a
    // batch that is not empty drops the indexes the report key makes spare (dropSpareIndexes).
    intake::SaveCounts saveBatch(std::span<const intake::ReportRecord> records) const override;
    using ReportArchive::saveBatch;
    // Distinct values of one column of the universe's reports, in the column's order (russian collation).
    std::vector<std::string> distinctValues(Column column, std::int64_t uni) const override;
    // The deletes return how many reports they removed (sqlite3_changes of their statement).
    std::int64_t deleteAll(std::int64_t uni) const override;
    // Reports of `uni` dated before `moment` ("YYYY-MM-DD HH:MM:SS" local time).
    std::int64_t deleteDatedBefore(std::int64_t uni, const std::string& moment) const override;
    std::int64_t count(std::int64_t uni) const override;
    // What the delete would remove.
    std::int64_t countDatedBefore(std::int64_t uni, const std::string& moment) const override;

    // Up to `limit` stored reports with an ID above `afterId`, in ID order, of universe `uni` (every universe
    // when it is nullopt): each as {ID, the 78 column values as stored}, for sending them on to another archive.
    struct StoredReport
    {
        std::int64_t id = 0;
        Bindings values; // values[j - 1] is column j
    };
    std::vector<StoredReport> readReports(std::int64_t afterId, std::size_t limit,
                                          std::optional<std::int64_t> uni) const;

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
