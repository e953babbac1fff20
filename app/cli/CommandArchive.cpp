// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandArchive.h"

#include "Output.h"
#include "ServerLogin.h"
#include "storage/MarkStore.h"
#include "storage/ReportStore.h"
#include "storage/ServerMarkStore.h"
#include "storage/ServerReportStore.h"

#include <iostream>

namespace talvir::cli {

std::optional<CommandArchive> CommandArchive::open(const std::filesystem::path& database,
                                                   const std::optional<std::string>& server)
{
    CommandArchive archive;
    if (!server) {
        archive.m_reports = std::make_unique<storage::ReportStore>(database);
        archive.m_marks = std::make_unique<storage::MarkStore>(database);
        return archive;
    }
    auto connection = connectServer(*server);
    if (!connection)
        return std::nullopt;
    archive.m_server = std::make_unique<storage::ServerConnection>(std::move(*connection));
    archive.m_reports = std::make_unique<storage::ServerReportStore>(*archive.m_server);
    archive.m_marks = std::make_unique<storage::ServerMarkStore>(*archive.m_server);
    return archive;
}

int archiveFailure(const char* command, const std::exception& e, const char* message)
{
    if (const auto* server = dynamic_cast<const storage::ServerError*>(&e)) {
        if (server->failure() == storage::ServerFailure::NoConnection ||
            server->failure() == storage::ServerFailure::NoRights) {
            std::cerr << server->what() << "\n";
            logFailure(command, server->reason());
            return 1;
        }
    }
    std::cerr << message << "\n";
    logFailure(command, e.what());
    return 1;
}

bool givesServer(const std::vector<std::string>& args)
{
    for (const auto& arg : args)
        if (arg == "--server" || arg.starts_with("--server="))
            return true;
    return false;
}

int localOnly(const char* command, const char* why)
{
    std::cerr << command << ": " << why << "\n";
    return 2;
}

} // namespace talvir::cli
