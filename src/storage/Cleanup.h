// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clearing the report archive of one universe, as the panel "Очистка архива базы данных" does it: the rules
// of its days box, the plan a press of "Очистить архив" makes from the two controls and the clock (the
// statement, the cut-off moment, the question and the message), and running that plan.
//
//   daysBoxRepair("") == "1"; daysBoxRepair("2,5") == nullopt (reads as 2); daysBoxRepair("40000") == "1"
//   auto plan = planCleanup("Старше Х дней", "30", now /* 08.10.2026 12:00:00 */);
//   plan.question == "Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?"
//   planCleanup("Старше Х дней", "3,5", now).cutoff is 04.10.2026 12:00:00 (3.5 rounds to 4 days)
//   countCleanup(path, "3", plan) == 2                // asked before: how many the plan would remove now
//   cleanupQuestion(plan, 2, "3") == plan.question + "\nБудет удалено докладов: 2 (вселенная 3)."
//   runCleanup(path, "3", plan) == 2;   // reports of universe 3 dated before 2026-09-08 12:00:00 are gone
//   cleanupDoneMessage(plan, 2) == "Архив доладов очищен, до 08.09.2026 12:00:00\nУдалено докладов: 2."
#include "common/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace talvir::storage {

class ReportArchive;

// The two items of the mode list, in order.
inline constexpr std::string_view kCleanupAll = "Все";
inline constexpr std::string_view kCleanupOlder = "Старше Х дней";

// The days box is shown for "Старше Х дней" only.
bool daysBoxVisible(std::string_view modeText);

// "1" when the text does not read as a number of days (a fraction after a point or a comma, as the flight
// calculator reads its fields, rounded with halves to the even number) that fits 16 bits; nullopt when it does.
std::optional<std::string> daysBoxRepair(std::string_view text);

struct CleanupPlan
{
    enum class Action {
        NoPeriod,    // "Период очистки не задан", the days box back at "1"
        Nothing,     // a mode text that is neither item
        DeleteAll,   // every report of the universe, future-dated ones too
        DeleteOlder, // reports dated before the cut-off
    };
    Action action = Action::Nothing;
    DateTime now;
    std::int64_t days = 0;   // DeleteOlder: N, the days box rounded to a whole number
    DateTime cutoff;         // DeleteAll: now; DeleteOlder: now with the same time of day N calendar days before
    std::string question;    // OK/Cancel; the plan runs only on OK
    std::string doneMessage; // after the run
    std::string refusal;     // NoPeriod: the message
};

// A negative N is refused as an empty box is, "-0,4" too. The days text counts in "Старше Х дней" only: "Все" clears
// whatever the hidden box holds.
CleanupPlan planCleanup(std::string_view modeText, std::string_view daysText, const DateTime& now);

// How many reports of the universe (its digits) the plan would delete at this moment: a COUNT(*) of the very
// condition runCleanup deletes by. NoPeriod and Nothing count 0; a universe text that is no number throws Error.
std::int64_t countCleanup(const std::filesystem::path& file, std::string_view universe, const CleanupPlan& plan);
std::int64_t countCleanup(const ReportArchive& reports, std::string_view universe, const CleanupPlan& plan);

// Deletes what the plan says from table planet, for the universe the selector shows (its digits), in one
// statement, and returns how many reports that statement removed (another program may have added or removed
// some since they were counted): on failure (storage::Error) nothing is deleted. NoPeriod and Nothing delete
// nothing and return 0.
// In the alliance archive a login without the right to delete reports gets ServerError NoRights ("Нет прав на
// это действие в архиве альянса.") and nothing is deleted.
std::int64_t runCleanup(const std::filesystem::path& file, std::string_view universe, const CleanupPlan& plan);
std::int64_t runCleanup(const ReportArchive& reports, std::string_view universe, const CleanupPlan& plan);

// The OK/Cancel question with its second line, the count and the universe it is taken from.
std::string cleanupQuestion(const CleanupPlan& plan, std::int64_t count, std::string_view universe);
// The message after the run with its second line, the reports the run removed.
std::string cleanupDoneMessage(const CleanupPlan& plan, std::int64_t removed);

} // namespace talvir::storage
