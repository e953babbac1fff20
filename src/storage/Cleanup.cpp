#include "storage/Cleanup.h"

#include "common/Numbers.h"
#include "storage/Connection.h"
#include "storage/Stores.h"

#include <sqlite3.h>

#include <charconv>

namespace talvir::storage {

bool daysBoxVisible(std::string_view modeText)
{
    return modeText == kCleanupOlder;
}

std::optional<std::string> daysBoxRepair(std::string_view text)
{
    if (parseInt16(text))
        return std::nullopt;
    return std::string("1");
}

CleanupPlan planCleanup(std::string_view modeText, std::string_view daysText, const DateTime& now)
{
    CleanupPlan plan;
    plan.now = now;
    const auto days = parseInt16(daysText);
    if (modeText.empty() || !days || *days < 0) {
        plan.action = CleanupPlan::Action::NoPeriod;
        plan.refusal = "Период очистки не задан";
        return plan;
    }
    if (modeText == kCleanupAll) {
        plan.action = CleanupPlan::Action::DeleteAll;
        plan.cutoff = now;
        plan.question = "Вы действительно хотите удалить все доклады?";
    } else if (modeText == kCleanupOlder) {
        plan.action = CleanupPlan::Action::DeleteOlder;
        plan.days = *days;
        // The clock has no time zone: N days of 86400 seconds keep the time of day on the calendar.
        plan.cutoff = now.addDays(-plan.days);
        plan.question = "Вы действительно хотите удалить доклады, старше " + plan.cutoff.displayText() + "?";
    } else {
        return plan;
    }
    plan.doneMessage = "Архив доладов очищен, до " + plan.cutoff.displayText();
    return plan;
}

void runCleanup(const std::filesystem::path& file, std::string_view universe, const CleanupPlan& plan)
{
    if (plan.action != CleanupPlan::Action::DeleteAll && plan.action != CleanupPlan::Action::DeleteOlder)
        return;
    std::int64_t uni = 0;
    const auto [end, ec] = std::from_chars(universe.data(), universe.data() + universe.size(), uni);
    if (universe.empty() || universe.front() == '-' || ec != std::errc() || end != universe.data() + universe.size())
        throw Error(SQLITE_MISMATCH, "not a universe number: \"" + std::string(universe) + "\"");
    const ReportStore reports(file);
    if (plan.action == CleanupPlan::Action::DeleteAll)
        reports.deleteAll(uni);
    else
        reports.deleteOlderThan(uni, plan.days, plan.now.sqlText());
}

} // namespace talvir::storage
