// talvir-cli compact: "Файл" > "Сжатие базы данных" from the command line. The backup and the compaction
// output take their names from PATH (its name with "2" and "3" before the extension).
//
//   talvir-cli compact --db zartadb.mdb
//   База данных успешно сжата. C 1236 до 618 Mb                  (exit 0; zartadb2.mdb holds the old file)
//   a failed step: "Не удалось сжать базу данных." on standard error, exit 1, the archive usable as before
#include "Command.h"
#include "Output.h"
#include "storage/Archive.h"
#include "storage/Database.h"
#include "storage/DiskFiles.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "compact";

bool readOptions(const std::vector<std::string>& args, std::string& database)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (arg != "--db" || value.empty() || !database.empty())
            return false;
        database = value;
    }
    return !database.empty();
}

int runCompact(const std::vector<std::string>& args)
{
    std::string database;
    if (!readOptions(args, database))
        return usageError(kName);
    const auto check = storage::prepareExistingDatabase(database);
    if (!check.ok) {
        std::cerr << check.message << "\n";
        return 2;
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
