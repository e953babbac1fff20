// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored reports of the alliance archive (table `planet` on the server), over one open connection, every
// value bound. A save is one transaction, one save after the other (an advisory lock): INSERT … ON CONFLICT (the report
// key) DO NOTHING, so a report another member stored first, or one given twice, is counted as known; new reports get
// their IDs in page order; a transaction the server ends with a serialization failure or a deadlock runs again
// (inServerTransaction). Each saved report takes the mark the server keeps for its player (metka), whatever mark it
// came with.
//
//   ServerReportStore reports(server);
//   reports.saveBatch(page) == {5, 0};  reports.saveBatch(page) == {0, 5}   // another member, the same page
//   a reader's save: ServerError NoRights; a commit the server did not confirm: ServerError NoConnection
#include "storage/ReportArchive.h"
#include "storage/Statement.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace talvir::storage {

class ServerConnection;

// The report key of one stored report with its ID, as a list row names it (the date as the database holds it,
// "YYYY-MM-DD HH:MM:SS").
struct StoredReportKey
{
    std::int64_t id = 0, uni = 0, galaxy = 0, system = 0, position = 0;
    std::string planetName, date;
};

// Who added a report to the alliance archive and when the server got it.
struct ReportAdded
{
    std::string sender;               // the login
    std::int64_t receivedSeconds = 0; // seconds since 1970-01-01 00:00:00 UTC, whole seconds
};

class ServerReportStore : public ReportArchive
{
  public:
    explicit ServerReportStore(ServerConnection& server) : m_server(&server) {}

    intake::SaveCounts saveBatch(std::span<const intake::ReportRecord> records) const override;
    using ReportArchive::saveBatch;
    // The same for reports already typed as a local archive stores them (78 values each, column j at j - 1).
    intake::SaveCounts saveRows(std::span<const Bindings> rows) const;

    std::vector<std::string> distinctValues(Column column, std::int64_t uni) const override;
    std::int64_t deleteAll(std::int64_t uni) const override;
    std::int64_t deleteDatedBefore(std::int64_t uni, const std::string& moment) const override;
    std::int64_t count(std::int64_t uni) const override;
    std::int64_t countDatedBefore(std::int64_t uni, const std::string& moment) const override;

    // The sender and time received of the report with that ID, when it still has that key; nullopt for one the
    // archive does not hold so (a marked entry copied from the local archive, say).
    std::optional<ReportAdded> added(const StoredReportKey& key) const;

  private:
    ServerConnection* m_server;
};

} // namespace talvir::storage
