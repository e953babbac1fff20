// talvir-cli clean: "Очистить архив" of the reports tab from the command line. Without --older-than it
// clears every report of the universe ("Все"), with it those dated before the same time of day DAYS calendar
// days ago ("Старше Х дней"). Without --yes it only prints the question the window would ask.
//
//   talvir-cli clean --db zartadb.mdb --uni 3 --older-than 30 --now "2026-10-08 12:00:00"
//   Вы действительно хотите удалить доклады, старше 08.09.2026 12:00:00?          (exit 0, nothing deleted)
//   talvir-cli clean --db zartadb.mdb --uni 3 --older-than 30 --yes
//   Архив доладов очищен, до 08.09.2026 12:00:00
//   --older-than -1 or x: "Период очистки не задан" on standard error, exit 1
#include "Command.h"
#include "Output.h"
#include "ParseInput.h"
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
};

// The universe selector holds stored numbers: digits within 16 bits.
bool isUniverseNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && parseInt16(text);
}

// Reads "--name value" and "--name=value" and the flag --yes; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, Options& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--yes" && !options.yes) {
            options.yes = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0)
            return false;
        std::string value;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        } else {
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
        }
        if (arg == "--db" && !value.empty() && options.database.empty())
            options.database = value;
        else if (arg == "--uni" && isUniverseNumber(value) && options.universe.empty())
            options.universe = value;
        else if (arg == "--older-than" && !options.days)
            options.days = value;
        else if (arg == "--now" && DateTime::parseSql(value))
            options.now = *DateTime::parseSql(value);
        else
            return false;
    }
    return !options.database.empty() && !options.universe.empty();
}

int runClean(const std::vector<std::string>& args)
{
    Options options;
    if (!readOptions(args, options))
        return usageError(kName);
    const storage::CleanupPlan plan = options.days
                                          ? storage::planCleanup(storage::kCleanupOlder, *options.days, options.now)
                                          : storage::planCleanup(storage::kCleanupAll, "1", options.now);
    if (plan.action == storage::CleanupPlan::Action::NoPeriod) {
        std::cerr << plan.refusal << "\n";
        return 1;
    }
    const auto check = storage::prepareExistingDatabase(options.database);
    if (!check.ok) {
        std::cerr << check.message << "\n";
        return 2;
    }
    if (!options.yes) {
        std::cout << plan.question << "\n";
        return outputWritten() ? 0 : 1;
    }
    try {
        storage::runCleanup(options.database, options.universe, plan);
    } catch (const storage::Error&) {
        std::cerr << "Не удалось очистить архив.\n";
        return 1;
    }
    std::cout << plan.doneMessage << "\n";
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{
    kName, "clean --db PATH --uni N [--older-than DAYS] [--yes] [--now \"ГГГГ-ММ-ДД ЧЧ:ММ:СС\"]", runClean};

} // namespace

} // namespace talvir::cli
