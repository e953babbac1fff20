// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli compact: "Файл" > "Сжатие базы данных" from the command line. The backup and the compaction
// output take their names from PATH (its name with "2" and "3" before the extension).
//
//   talvir-cli compact --db zartadb.mdb
//   База данных успешно сжата. C 1,2 до 0,6 Mb                   (exit 0; zartadb2.mdb holds the old file)
//   a failed step: "Не удалось сжать базу данных." on standard error, exit 1, the archive usable as before
//   --server: refused with exit 2, compaction is for the local file (the server's upkeep is its admin's)
#include "Command.h"
#include "CommandArchive.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "storage/Archive.h"
#include "storage/Database.h"
#include "storage/DiskFiles.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "compact";

bool readOptions(const std::vector<std::string>& args, std::string& database)
{
    std::optional<OptionValues> given = OptionValues::read(args);
    if (!given)
        return false;
    const auto db = given->take("db");
    if (!db || db->empty() || !given->empty())
        return false;
    database = *db;
    return true;
}

int runCompact(const std::vector<std::string>& args)
{
    if (givesServer(args))
        return localOnly(
            kName, "сжимает только локальный архив: обслуживание сервера архива альянса — дело его администратора.");
    std::string database;
    if (!readOptions(args, database))
        return usageError(kName);
    {
        // The archive is checked as every command checks it; compaction then takes the lock alone.
        storage::ArchiveLock lock;
        if (const int refused = openCommandArchive(database, storage::ArchiveNeed::MustExist, lock))
            return refused;
    }
    storage::DiskFiles disk;
    const storage::CompactionResult result = storage::compactArchive(database, disk);
    if (!result.ok) {
        std::cerr << result.message << "\n";
        return 1;
    }
    std::cout << result.message << "\n";
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{kName, "compact --db PATH", runCompact};

} // namespace

} // namespace talvir::cli
