// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli dedupe: "Файл" > "Удалить повторы докладов" from the command line. Without --yes it only prints
// how many copies there are, as the window's question; with it, it removes them (the lowest ID of each report
// stays) and builds the unique index that keeps saves from storing copies again.
//
//   talvir-cli dedupe --db zartadb.mdb          Повторов докладов в базе данных: 2. Удалить их?   (nothing changed)
//   talvir-cli dedupe --db zartadb.mdb --yes    Повторы докладов удалены: 2.
//   no copies: "Повторов докладов в базе данных нет." (the index is built when missing, with or without --yes)
//   --server: refused with exit 2, the alliance archive has the unique report key from the start
#include "Command.h"
#include "CommandArchive.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "storage/Connection.h"
#include "storage/Database.h"
#include "storage/ReportCopies.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "dedupe";

// Reads "--db PATH", "--db=PATH" and the flag --yes; false on anything unknown, repeated or incomplete.
bool readOptions(const std::vector<std::string>& args, std::string& database, bool& yes)
{
    std::optional<OptionValues> given = OptionValues::read(args, {"yes"});
    if (!given)
        return false;
    yes = given->takeFlag("yes");
    const auto db = given->take("db");
    if (!db || db->empty() || !given->empty())
        return false;
    database = *db;
    return true;
}

int runDedupe(const std::vector<std::string>& args)
{
    if (givesServer(args))
        return localOnly(kName, "работает только с локальным архивом: в архиве альянса уникальный ключ докладов есть с "
                                "самого начала, повторов там нет.");
    std::string database;
    bool yes = false;
    if (!readOptions(args, database, yes))
        return usageError(kName);
    storage::ArchiveLock lock;
    if (const int refused = openCommandArchive(database, storage::ArchiveNeed::MustExist, lock))
        return refused;
    try {
        const storage::CopyRemovalPlan plan = storage::planCopyRemoval(database);
        if (plan.copies > 0 && !yes) {
            std::cout << plan.question << "\n";
            return outputWritten() ? 0 : 1;
        }
        const std::int64_t removed = storage::removeReportCopies(database);
        std::cout << (plan.copies > 0 || removed > 0 ? storage::copiesRemovedMessage(removed) : plan.nothing) << "\n";
    } catch (const std::exception& e) {
        std::cerr << storage::kCopyRemovalFailed << "\n";
        logFailure(kName, e.what());
        return 1;
    }
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{kName, "dedupe --db PATH [--yes]", runDedupe};

} // namespace

} // namespace talvir::cli
