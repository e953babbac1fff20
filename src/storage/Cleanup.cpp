// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Cleanup.h"

#include "common/Numbers.h"
#include "storage/Connection.h"
#include "storage/ReportStore.h"

#include <sqlite3.h>

#include <charconv>

namespace talvir::storage {

bool daysBoxVisible(std::string_view modeText)
{
    return modeText == kCleanupOlder;
}

namespace {

// The days box as a number of days: a point or a comma before a fraction (as the flight calculator reads its
// fields), rounded to a whole number with halves to the even one; nullopt unless that fits 16 bits, the range
// the box keeps. `negative` tells a text below zero, "-0,4" too, which rounds to 0.
struct Days
{
    std::int64_t whole = 0;
    bool negative = false;
};

std::optional<Days> readDays(std::string_view text)
{
    const auto days = parseFieldDecimal(text);
    const auto whole = days ? roundToInt16(*days) : std::nullopt;
    if (!whole)
        return std::nullopt;
    return Days{*whole, *days < 0};
}

} // namespace

std::optional<std::string> daysBoxRepair(std::string_view text)
{
    if (readDays(text))
        return std::nullopt;
    return std::string("1");
}

CleanupPlan planCleanup(std::string_view modeText, std::string_view daysText, const DateTime& now)
{
    CleanupPlan plan;
    plan.now = now;
    const auto refuse = [&plan] {
        plan.action = CleanupPlan::Action::NoPeriod;
        plan.refusal = "Период очистки не задан";
        return plan;
    };
    if (modeText.empty())
        return refuse();
    if (modeText == kCleanupAll) {
        // The days box is hidden in this mode, and whatever it holds has no say.
        plan.action = CleanupPlan::Action::DeleteAll;
        plan.cutoff = now;
        plan.question = "Вы действительно хотите удалить все доклады?";
    } else if (modeText == kCleanupOlder) {
        const auto days = readDays(daysText);
        if (!days || days->negative)
            return refuse();
        plan.action = CleanupPlan::Action::DeleteOlder;
        plan.days = days->whole;
        // The clock has no time zone: N days of 86400 seconds keep the time of day on the calendar.
        plan.cutoff = now.addDays(-plan.days);
        plan.question = "Вы действительно хотите удалить доклады, старше " + plan.cutoff.displayText() + "?";
    } else {
        return plan;
    }
    plan.doneMessage = "Архив доладов очищен, до " + plan.cutoff.displayText();
    return plan;
}

namespace {

bool deletes(const CleanupPlan& plan)
{
    return plan.action == CleanupPlan::Action::DeleteAll || plan.action == CleanupPlan::Action::DeleteOlder;
}

std::int64_t universeNumber(std::string_view universe)
{
    std::int64_t uni = 0;
    const auto [end, ec] = std::from_chars(universe.data(), universe.data() + universe.size(), uni);
    if (universe.empty() || universe.front() == '-' || ec != std::errc() || end != universe.data() + universe.size())
        throw Error(SQLITE_MISMATCH, "not a universe number: \"" + std::string(universe) + "\"");
    return uni;
}

} // namespace

std::int64_t countCleanup(const std::filesystem::path& file, std::string_view universe, const CleanupPlan& plan)
{
    return countCleanup(ReportStore(file), universe, plan);
}

std::int64_t countCleanup(const ReportArchive& reports, std::string_view universe, const CleanupPlan& plan)
{
    if (!deletes(plan))
        return 0;
    const std::int64_t uni = universeNumber(universe);
    if (plan.action == CleanupPlan::Action::DeleteAll)
        return reports.count(uni);
    return reports.countDatedBefore(uni, plan.cutoff.sqlText());
}

std::int64_t runCleanup(const std::filesystem::path& file, std::string_view universe, const CleanupPlan& plan)
{
    return runCleanup(ReportStore(file), universe, plan);
}

std::int64_t runCleanup(const ReportArchive& reports, std::string_view universe, const CleanupPlan& plan)
{
    if (!deletes(plan))
        return 0;
    const std::int64_t uni = universeNumber(universe);
    if (plan.action == CleanupPlan::Action::DeleteAll)
        return reports.deleteAll(uni);
    return reports.deleteDatedBefore(uni, plan.cutoff.sqlText());
}

std::string cleanupQuestion(const CleanupPlan& plan, std::int64_t count, std::string_view universe)
{
    return plan.question + "\nБудет удалено докладов: " + std::to_string(count) + " (вселенная " +
           std::string(universe) + ").";
}

std::string cleanupDoneMessage(const CleanupPlan& plan, std::int64_t removed)
{
    return plan.doneMessage + "\nУдалено докладов: " + std::to_string(removed) + ".";
}

} // namespace talvir::storage
