// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a command keeps its reports and marks: the local archive given with --db, or, with --server ADDRESS,
// the alliance archive on that server (the --db archive then gives only the universes and own planets, and no
// report or mark is written into it). And how a failure of either is told on standard error.
//
//   auto archive = CommandArchive::open(options.database, options.server);  // nullopt: said why, exit 1
//   archive->reports().saveBatch(records);  archive->marks().loadMarkList(3);
//   catch (const std::exception& e) { return archiveFailure("import", e, "Не удалось добавить доклад."); }
#include "storage/MarkArchive.h"
#include "storage/ReportArchive.h"
#include "storage/ServerConnection.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvir::cli {

class CommandArchive
{
  public:
    // `server`: the address given with --server, nullopt for the local archive. A connection that fails says
    // why on standard error (without a password) and gives nullopt.
    static std::optional<CommandArchive> open(const std::filesystem::path& database,
                                              const std::optional<std::string>& server);

    const storage::ReportArchive& reports() const { return *m_reports; }
    const storage::MarkArchive& marks() const { return *m_marks; }
    storage::ServerConnection* server() const { return m_server.get(); } // nullptr for the local archive

  private:
    CommandArchive() = default;
    std::unique_ptr<storage::ServerConnection> m_server; // where the server's stores point: never moves
    std::unique_ptr<storage::ReportArchive> m_reports;
    std::unique_ptr<storage::MarkArchive> m_marks;
};

// Tells a failed action on standard error and gives exit code 1: the alliance archive's own message where it
// says more (no connection with the reason, no rights), else `message` and the cause on the log line.
int archiveFailure(const char* command, const std::exception& e, const char* message);

// Whether the command line gives --server (as "--server ADDRESS" or "--server=ADDRESS").
bool givesServer(const std::vector<std::string>& args);
// The refusal of --server by a command that works on the local file only (exit 2).
int localOnly(const char* command, const char* why);

} // namespace talvir::cli
