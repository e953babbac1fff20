// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli convert: carries an old archive in the Access (Jet) format over into the program's archive, as
// "Файл" > "Перенести старый архив…" does. The old file is only read.
//
//   talvir-cli convert --from zartadb.jet.mdb --db zartadb.mdb
//   Вселенных перенесено: 2 / Своих планет перенесено: 3 / Меток перенесено: 4 / Докладов перенесено: 5 /
//   Уже были в архиве: 1                                         (one line each; exit 0)
//   rows that do not convert: "Пропущено строк: S" after them, one reason a row on standard error, exit 1
//   an old file that cannot be read (not Jet, damaged, a table missing): exit 2, nothing created or changed
//   --db missing: made complete under a scratch name, then put in place; existing: gets what it lacks
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "storage/JetConvert.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "convert";

bool readOptions(const std::vector<std::string>& args, std::string& from, std::string& database)
{
    std::optional<OptionValues> given = OptionValues::read(args);
    if (!given)
        return false;
    const auto old = given->take("from");
    const auto db = given->take("db");
    if (!old || old->empty() || !db || db->empty() || !given->empty())
        return false;
    from = *old;
    database = *db;
    return true;
}

int runConvert(const std::vector<std::string>& args)
{
    std::string from, database;
    if (!readOptions(args, from, database))
        return usageError(kName);
    // The old file first: one that cannot be read leaves everything as it was.
    std::optional<storage::JetArchive> old;
    try {
        old.emplace(storage::JetArchive::open(from));
    } catch (const storage::JetError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    // An existing archive is checked and held as every command holds it; a missing one is made whole.
    storage::ArchiveLock lock;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(database, ec)))
        if (const int refused = openCommandArchive(database, storage::ArchiveNeed::MustExist, lock))
            return refused;
    storage::ConvertCounts counts;
    try {
        counts = storage::convertJetArchive(*old, database);
    } catch (const storage::JetError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    } catch (const storage::Error& e) {
        std::cerr << "Не удалось перенести старый архив; архив оставлен без изменений.\n";
        logFailure(kName, e.what());
        return 1;
    }
    std::cout << storage::convertSummary(counts);
    for (const auto& skip : counts.skipped)
        std::cerr << storage::skipReason(skip) << "\n";
    if (!outputWritten())
        return 1;
    return counts.skipped.empty() ? 0 : 1;
}

const Registration kRegistration{kName, "convert --from OLD.mdb --db PATH", runConvert};

} // namespace

} // namespace talvir::cli
