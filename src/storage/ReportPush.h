// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sending a local archive's reports to the alliance archive: in batches of kPushBatch in ID order, each batch
// its own transaction on the server, the reports the server holds already skipped and counted. The progress
// counts committed batches only, so after a failure it says what the server keeps, and a second push from it
// (or from the start: the report key skips what is there) sends the rest.
//
//   PushProgress progress;
//   pushReports(ReportStore(path), ServerReportStore(server), std::nullopt, progress);
//   progress.committed == {2500, 0}, progress.batches == 3      // a local archive of 2,500 reports
//   the connection lost in batch 3: ServerError NoConnection, progress.committed == {2000, 0}
#include "intake/IntakeSummary.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace talvir::storage {

class ReportStore;
class ServerReportStore;

inline constexpr std::size_t kPushBatch = 1000;

struct PushProgress
{
    intake::SaveCounts committed; // of the batches the server confirmed
    std::int64_t batches = 0;     // batches committed
    std::int64_t lastId = 0;      // local ID of the last report of the last committed batch; the next starts after
    // Reports of the committed batches that were not sent because a column of the report key (universe,
    // coordinates, planet name, date) is empty: the server's key cannot hold them.
    std::int64_t withoutKey = 0;
};

// "Не отправлены (пусто в координатах, названии планеты или дате): N", or "" when every report could go.
std::string withoutKeyMessage(const PushProgress& progress);

// Sends the reports of universe `uni` (every universe when nullopt) with an ID above progress.lastId; a report
// with an empty key column is left out of its batch and counted in withoutKey.
// `afterBatch` is called after each committed batch; false stops the push there (a cancel between batches).
// Throws what the archives throw (ServerError for the server), `progress` then as after the last commit.
void pushReports(const ReportStore& local, const ServerReportStore& server, std::optional<std::int64_t> uni,
                 PushProgress& progress, const std::function<bool(const PushProgress&)>& afterBatch = {});

} // namespace talvir::storage
