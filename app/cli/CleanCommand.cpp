// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli clean: "Очистить архив" of the reports tab from the command line. Without --older-than it
// clears every report of the universe ("Все"), with it those dated before the same time of day DAYS calendar
// days ago ("Старше Х дней"); a fraction after a point is rounded as the days box rounds it ("2.5" is 2 days,
// "3.5" is 4). Without --yes it only prints the question the window would ask.
//
//   talvir-cli clean --db zartadb.mdb --uni 3 --older-than 30 --now "2026-10-08 12:00:00"
//   Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?          (exit 0, nothing deleted)
//   Будет удалено докладов: 12 (вселенная 3).
//   talvir-cli clean --db zartadb.mdb --uni 3 --older-than 30 --yes
//   Архив доладов очищен, до 08.09.2026 12:00:00
//   Удалено докладов: 12.
//   --older-than -1, x or 2,5: "Период очистки не задан" on standard error, exit 1
//   --server ADDRESS: the reports of the alliance archive (never of --db); a login without the right to delete
//                    reports: "Нет прав на это действие в архиве альянса." on standard error, exit 1
#include "Command.h"
#include "CommandArchive.h"
#include "OptionValues.h"
#include "Output.h"
#include "ParseInput.h"
#include "ReadArchive.h"
#include "common/Numbers.h"
#include "storage/Cleanup.h"
#include "storage/Connection.h"
#include "storage/Database.h"

#include <iostream>
#include <optional>

namespace talvir::cli {

namespace {

const char* const kName = "clean";

struct Options
{
    std::string database;
    std::string universe;
    std::optional<std::string> days; // --older-than as typed
    bool yes = false;
    DateTime now = localNow();
    std::optional<std::string> server;
};

// Reads "--name value" and "--name=value" and the flag --yes; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& options)
{
    std::optional<OptionValues> given = OptionValues::read(args, {"yes"});
    if (!given)
        return false;
    options.yes = given->takeFlag("yes");
    const auto database = given->take("db");
    const auto universe = given->take("uni");
    options.days = given->take("older-than");
    options.server = given->take("server");
    if (options.server && options.server->empty())
        return false;
    if (const auto now = given->take("now")) {
        const auto parsed = DateTime::parseSql(*now);
        if (!parsed)
            return false;
        options.now = *parsed;
    }
    if (!database || database->empty() || !universe || !isUniverseNumber(*universe) || !given->empty())
        return false;
    options.database = *database;
    options.universe = *universe;
    return true;
}

int runClean(const std::vector<std::string>& args)
{
    Options options;
    if (!readOptions(args, options))
        return usageError(kName);
    // A fraction takes a point here, as everywhere on the command line; the comma the days box also reads
    // is refused as any other text that is no number.
    if (options.days && options.days->find(',') != std::string::npos)
        options.days = "";
    const storage::CleanupPlan plan = options.days
                                          ? storage::planCleanup(storage::kCleanupOlder, *options.days, options.now)
                                          : storage::planCleanup(storage::kCleanupAll, "1", options.now);
    if (plan.action == storage::CleanupPlan::Action::NoPeriod) {
        std::cerr << plan.refusal << "\n";
        return 1;
    }
    storage::ArchiveLock lock;
    if (const int refused = openCommandArchive(options.database, storage::ArchiveNeed::MustExist, lock))
        return refused;
    const auto archive = CommandArchive::open(options.database, options.server);
    if (!archive)
        return 1;
    // The question counts what the delete would remove now; the done message counts what it removed.
    if (!options.yes) {
        std::int64_t count = 0;
        try {
            count = storage::countCleanup(archive->reports(), options.universe, plan);
        } catch (const storage::Error& e) {
            return archiveFailure(kName, e, "Не удалось очистить архив.");
        }
        std::cout << storage::cleanupQuestion(plan, count, options.universe) << "\n";
        return outputWritten() ? 0 : 1;
    }
    std::int64_t removed = 0;
    try {
        removed = storage::runCleanup(archive->reports(), options.universe, plan);
    } catch (const storage::Error& e) {
        return archiveFailure(kName, e, "Не удалось очистить архив.");
    }
    std::cout << storage::cleanupDoneMessage(plan, removed) << "\n";
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{
    kName, "clean --db PATH --uni N [--older-than DAYS] [--yes] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"] [--server ADDRESS]",
    runClean};

} // namespace

} // namespace talvir::cli
