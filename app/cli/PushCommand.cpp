// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli push: sends the reports of a local archive to the alliance archive, in batches of 1,000 in ID
// order, each its own transaction; the server skips and counts those it holds already, and each report takes
// the server's mark of its player. It prints the import's lines, counting the committed batches only.
//
//   talvir-cli push --db zartadb.mdb --server "postgresql://anna@db.example.org/alliance" --uni 3
//   Новые докдады добавлены [ 2500 ]                 (exit 0)
//   the same again: "Новые докдады добавлены [ 0 ]", "Уже были в базе: 2500"
//   the connection lost in the third batch: the two lines of the first two, then on standard error
//   "Нет связи с архивом альянса: …", exit 1 (a second push sends the rest)
#include "Command.h"
#include "CommandArchive.h"
#include "OptionValues.h"
#include "Output.h"
#include "ReadArchive.h"
#include "ServerLogin.h"
#include "storage/ReportPush.h"
#include "storage/ReportStore.h"
#include "storage/ServerReportStore.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "push";

struct Options
{
    std::string database;
    std::string server;
    std::optional<std::int64_t> universe;
};

bool readOptions(const std::vector<std::string>& args, Options& options)
{
    std::optional<OptionValues> given = OptionValues::read(args);
    if (!given)
        return false;
    const auto database = given->take("db");
    const auto server = given->take("server");
    const auto universe = given->take("uni");
    if (!database || database->empty() || !server || server->empty() || !given->empty())
        return false;
    if (universe) {
        if (!isUniverseNumber(*universe))
            return false;
        options.universe = std::stoll(*universe);
    }
    options.database = *database;
    options.server = *server;
    return true;
}

// The import's two lines, then the reports left out for an empty key column, when there were any.
void printCounts(const storage::PushProgress& progress)
{
    std::cout << intake::savedMessage(progress.committed) << "\n";
    if (const std::string left = storage::withoutKeyMessage(progress); !left.empty())
        std::cout << left << "\n";
}

int runPush(const std::vector<std::string>& args)
{
    Options options;
    if (!readOptions(args, options))
        return usageError(kName);
    storage::ArchiveLock lock;
    if (const int refused = openCommandArchive(options.database, storage::ArchiveNeed::MustExist, lock))
        return refused;
    auto server = connectServer(options.server);
    if (!server)
        return 1;
    storage::PushProgress progress;
    try {
        storage::pushReports(storage::ReportStore(options.database), storage::ServerReportStore(*server),
                             options.universe, progress);
    } catch (const std::exception& e) {
        printCounts(progress);
        std::cout.flush();
        const int failed = archiveFailure(kName, e, "Не удалось отправить доклады в архив альянса.");
        outputWritten();
        return failed;
    }
    printCounts(progress);
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{kName, "push --db PATH --server ADDRESS [--uni N]", runPush};

} // namespace

} // namespace talvir::cli
