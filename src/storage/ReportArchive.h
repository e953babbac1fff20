// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored reports as the program saves, counts, clears and lists them, whichever archive holds them: the
// local file (ReportStore) or the alliance archive on a server (ServerReportStore). Callers take this type, so
// they never know which engine answers.
//
//   const ReportArchive& reports = onServer ? serverReports : localReports;
//   reports.saveBatch(batch.records);     // {stored, skipped}: new reports in page order, known ones counted
//   reports.deleteDatedBefore(3, "2026-09-08 12:00:00") == 2
#include "intake/IntakeSummary.h"
#include "intake/ReportRecord.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace talvir::storage {

class ReportArchive
{
  public:
    virtual ~ReportArchive() = default;

    // Appends the records in order, all or none, except those the archive holds already (same universe,
    // coordinates, planet name and report date; a report given twice in one batch is stored once). A text that
    // does not convert to its column's kind throws Error and nothing is stored.
    virtual intake::SaveCounts saveBatch(std::span<const intake::ReportRecord> records) const = 0;
    intake::SaveCounts saveBatch(std::initializer_list<intake::ReportRecord> records) const
    {
        return saveBatch(std::span(records.begin(), records.size()));
    }
    // Distinct values of one column of the universe's reports, in the Russian order (letter case aside), equal
    // texts under it side by side in byte order.
    enum class Column { Alliance, Nickname, Mark };
    virtual std::vector<std::string> distinctValues(Column column, std::int64_t uni) const = 0;
    // The deletes return how many reports they removed.
    virtual std::int64_t deleteAll(std::int64_t uni) const = 0;
    // Reports of `uni` dated before `moment` ("YYYY-MM-DD HH:MM:SS" local time); Error for any other text.
    virtual std::int64_t deleteDatedBefore(std::int64_t uni, const std::string& moment) const = 0;
    virtual std::int64_t count(std::int64_t uni) const = 0;
    virtual std::int64_t countDatedBefore(std::int64_t uni, const std::string& moment) const = 0;
};

// The column of table planet that a Column names ("aliance", "nic", "metka"), the same in both engines.
const char* columnSqlName(ReportArchive::Column column);
// `moment` read as "YYYY-MM-DD HH:MM:SS" and written again so; Error (kTypeMismatch) for any other text.
std::string checkedMoment(const std::string& moment);

} // namespace talvir::storage
