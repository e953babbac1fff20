// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ReportPush.h"

#include "storage/ReportStore.h"
#include "storage/ServerReportStore.h"

namespace talvir::storage {

void pushReports(const ReportStore& local, const ServerReportStore& server, std::optional<std::int64_t> uni,
                 PushProgress& progress, const std::function<bool(const PushProgress&)>& afterBatch)
{
    while (true) {
        const std::vector<ReportStore::StoredReport> batch = local.readReports(progress.lastId, kPushBatch, uni);
        if (batch.empty())
            return;
        std::vector<Bindings> rows;
        rows.reserve(batch.size());
        for (const auto& report : batch)
            rows.push_back(report.values);
        const intake::SaveCounts saved = server.saveRows(rows);
        progress.committed.stored += saved.stored;
        progress.committed.skipped += saved.skipped;
        progress.lastId = batch.back().id;
        ++progress.batches;
        if (afterBatch && !afterBatch(progress))
            return;
    }
}

} // namespace talvir::storage
