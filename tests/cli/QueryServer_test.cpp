// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli query --server: the alliance archive's reports printed as the same reports stored locally are, in
// the same order, with the login that added each in "Добавил" (empty from a local archive); the universes come
// from --db.
#include "browse/ArchiveFixture.h"
#include "browse/ResultColumns.h"
#include "browse/TableText.h"
#include "storage/ServerSchema.h"
#include "storage/UniverseStore.h"
#include "support/CliRun.h"
#include "support/ServerDatabase.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace talvir {
namespace {

const DateTime kNow = *DateTime::make(2026, 6, 20, 12, 0, 0);
constexpr const char* kLevels = "UPDATE planet SET MetalMine = ID % 31, CrystalMine = ID % 23, "
                                "DeuteriumSynthesizer = ID % 19, MetalStorage = ID % 17, CrystalStorage = ID % 13, "
                                "DeuteriumTank = ID % 11";

std::vector<test::StoredReport> distinctReports()
{
    std::vector<test::StoredReport> out;
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::string>> keys;
    for (const test::StoredReport& r : test::generatedReports(kNow, 500))
        if (keys.emplace(r.galaxy, r.system, r.position, r.planetName, r.date).second)
            out.push_back(r);
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

TEST(QueryServer, PrintsTheLocalArchivesRowsWithTheirSender)
{
    test::TempDatabase local;
    test::ServerDatabase serverDb;
    storage::ServerConnection server = serverDb.connect();
    ASSERT_EQ(storage::initialiseServerArchive(server).outcome, storage::ServerInit::Created);
    const auto reports = distinctReports();
    test::storeReports(local.path(), reports);
    storage::Connection::open(local.path()).exec(kLevels);
    storeServerReports(server, reports);
    server.exec(kLevels);
    const std::string login(server.exec("SELECT session_user").text(0, 0));
    storage::UniverseStore(local.path()).insertUniverse({"3", "2", "10", "6", "4", "0"}, {});
    const std::size_t senderCell = 19;
    ASSERT_EQ(browse::resultHeaders().at(senderCell), "Добавил");

    const std::vector<std::vector<std::string>> cases = {
        {"--sort", "distance", "--direction", "ascending"},
        {"--sort", "players", "--direction", "descending", "--latest"},
        {"--sort", "profit", "--direction", "descending", "--at-arrival", "--time", "hours", "--time-amount", "70"},
        {"--sort", "fleet", "--direction", "descending", "--page", "2"},
        {"--sort", "time", "--direction", "ascending", "--format", "csv"},
    };
    for (const auto& extra : cases) {
        SCOPED_TRACE(extra[1]);
        std::vector<std::string> args = {"query",  "--db",  local.path().string(), "--uni",    "3",  "--own",
                                         "2:40:7", "--now", "2026-06-20 12:00:00", "--select", "all"};
        args.insert(args.end(), extra.begin(), extra.end());
        const test::CliRun fromFile = test::runCli(args);
        args.insert(args.end(), {"--server", serverDb.address()});
        const test::CliRun fromServer = test::runCli(args);
        ASSERT_EQ(fromFile.code, 0) << fromFile.err;
        ASSERT_EQ(fromServer.code, 0) << fromServer.err;
        EXPECT_EQ(fromServer.err, fromFile.err);
        const bool csv = extra.back() == "csv";
        const auto fileLines = lines(fromFile.out);
        const auto serverLines = lines(fromServer.out);
        ASSERT_EQ(serverLines.size(), fileLines.size());
        ASSERT_GT(fileLines.size(), 20u);
        EXPECT_EQ(serverLines[0], fileLines[0]); // the description, or the CSV's header
        for (std::size_t i = 1; i < fileLines.size(); ++i) {
            std::vector<std::string> fileCells, serverCells;
            if (!csv) {
                auto split = [](const std::string& line) {
                    std::vector<std::string> cells(1);
                    for (const char c : line)
                        if (c == '\t')
                            cells.emplace_back();
                        else
                            cells.back().push_back(c);
                    return cells;
                };
                fileCells = split(fileLines[i]);
                serverCells = split(serverLines[i]);
                ASSERT_EQ(serverCells.size(), fileCells.size());
                EXPECT_EQ(fileCells[senderCell], "");
                EXPECT_EQ(serverCells[senderCell], login);
                serverCells[senderCell].clear();
                EXPECT_EQ(serverCells, fileCells) << "row " << i;
            }
        }
        if (csv) {
            // The CSV rows differ in the sender cell alone: with it emptied the files are the same.
            std::string emptied = fromServer.out;
            for (std::size_t at = 0; (at = emptied.find("," + login + ",", at)) != std::string::npos;)
                emptied.replace(at, login.size() + 2, ",,");
            EXPECT_EQ(emptied, fromFile.out);
            EXPECT_NE(fromServer.out, fromFile.out);
        }
    }
}

} // namespace
} // namespace talvir
