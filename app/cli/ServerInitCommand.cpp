// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli server-init: makes the alliance archive in an empty UTF8 database on a PostgreSQL server, run by
// the database's owner (a role with CREATEROLE). A second run changes nothing and says so.
//
//   talvir-cli server-init --server "postgresql://owner@db.example.org/alliance"
//   Архив альянса в базе данных «alliance» настроен: таблицы planet и metka, роли alliance_reader, …   (exit 0)
//   a database in another encoding or with a table "planet" of another shape: the reason on stderr, exit 2
//   no connection, no rights: the reason on stderr, exit 1
#include "Command.h"
#include "OptionValues.h"
#include "Output.h"
#include "ServerLogin.h"
#include "storage/ServerSchema.h"

#include <iostream>

namespace talvir::cli {

namespace {

const char* const kName = "server-init";

int runServerInit(const std::vector<std::string>& args)
{
    std::optional<OptionValues> given = OptionValues::read(args);
    if (!given)
        return usageError(kName);
    const auto address = given->take("server");
    if (!address || address->empty() || !given->empty())
        return usageError(kName);
    auto server = connectServer(*address);
    if (!server)
        return 1;
    try {
        const storage::ServerInit done = storage::initialiseServerArchive(*server);
        if (done.outcome == storage::ServerInit::Refused) {
            std::cerr << done.message << "\n";
            return 2;
        }
        std::cout << done.message << "\n";
    } catch (const storage::ServerError& e) {
        std::cerr << e.what() << "\n";
        if (e.failure() == storage::ServerFailure::NoRights)
            std::cerr << "server-init запускает владелец базы данных, у которого есть право CREATEROLE.\n";
        logFailure(kName, e.reason());
        return 1;
    }
    return outputWritten() ? 0 : 1;
}

const Registration kRegistration{kName, "server-init --server ADDRESS", runServerInit};

} // namespace

} // namespace talvir::cli
