// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ReportPush.h"

#include "storage/ReportStore.h"
#include "storage/Schema.h"
#include "storage/ServerReportStore.h"

#include <variant>

namespace talvir::storage {

namespace {

// Whether every column of the report key holds a value (a stored report's column j is values[j - 1]).
bool hasWholeKey(const Bindings& values)
{
    for (const intake::Field field : kReportKeyFields) {
        const auto k = static_cast<std::size_t>(field) - 1;
        if (k >= values.size() || std::holds_alternative<std::monostate>(values[k]))
            return false;
    }
    return true;
}

} // namespace

std::string withoutKeyMessage(const PushProgress& progress)
{
    if (progress.withoutKey == 0)
        return {};
    return "Не отправлены (пусто в координатах, названии планеты или дате): " + std::to_string(progress.withoutKey);
}

void pushReports(const ReportStore& local, const ServerReportStore& server, std::optional<std::int64_t> uni,
                 PushProgress& progress, const std::function<bool(const PushProgress&)>& afterBatch)
{
    while (true) {
        const std::vector<ReportStore::StoredReport> batch = local.readReports(progress.lastId, kPushBatch, uni);
        if (batch.empty())
            return;
        std::vector<Bindings> rows;
        rows.reserve(batch.size());
        std::int64_t withoutKey = 0;
        for (const auto& report : batch) {
            if (hasWholeKey(report.values))
                rows.push_back(report.values);
            else
                ++withoutKey;
        }
        const intake::SaveCounts saved = rows.empty() ? intake::SaveCounts{} : server.saveRows(rows);
        progress.withoutKey += withoutKey;
        progress.committed.stored += saved.stored;
        progress.committed.skipped += saved.skipped;
        progress.lastId = batch.back().id;
        ++progress.batches;
        if (afterBatch && !afterBatch(progress))
            return;
    }
}

} // namespace talvir::storage
