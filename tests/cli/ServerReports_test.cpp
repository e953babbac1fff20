// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli detail and history with --server: the alliance archive's reports printed as the same reports stored
// locally are, line for line, the universe's speed and drives from --db; detail adds a last line "Добавил" with
// the login that saved the report and the time the server got it, in the computer's time zone.
#include "browse/ArchiveFixture.h"
#include "storage/ServerSchema.h"
#include "storage/UniverseStore.h"
#include "support/CliRun.h"
#include "support/ServerDatabase.h"
#include "support/TempDatabase.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace talvir {
namespace {

const DateTime kNow = *DateTime::make(2026, 6, 20, 12, 0, 0);
// Mine and store levels that differ from report to report, so the production lines say something.
constexpr const char* kLevels = "UPDATE planet SET MetalMine = ID % 31, CrystalMine = ID % 23, "
                                "DeuteriumSynthesizer = ID % 19, MetalStorage = ID % 17, SmallTransport = ID % 7, "
                                "RocketLauncher = ID % 5";

class ServerReports : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(storage::initialiseServerArchive(server).outcome, storage::ServerInit::Created);
        // One report of each key (the server refuses copies), from the generated ones with their missing sections.
        std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::string>> keys;
        for (const test::StoredReport& r : test::generatedReports(kNow, 400))
            if (keys.emplace(r.galaxy, r.system, r.position, r.planetName, r.date).second)
                reports.push_back(r);
        test::storeReports(local.path(), reports);
        storage::Connection::open(local.path()).exec(kLevels);
        storeServerReports(server, reports);
        server.exec(kLevels);
        storage::UniverseStore(local.path()).insertUniverse({"3", "2", "10", "6", "4", "0"}, {});
        login = std::string(server.exec("SELECT session_user").text(0, 0));
    }

    test::CliRun run(std::vector<std::string> args, bool fromServer)
    {
        args.insert(args.begin() + 1, {"--db", local.path().string(), "--uni", "3"});
        if (fromServer)
            args.insert(args.end(), {"--server", serverDb.address()});
        return test::runCli(args);
    }

    test::TempDatabase local;
    test::ServerDatabase serverDb;
    storage::ServerConnection server = serverDb.connect();
    std::vector<test::StoredReport> reports;
    std::string login;
};

TEST_F(ServerReports, DetailPrintsTheLocalLinesAndThenWhoAddedTheReport)
{
    // The detail runs in a zone ten hours east of UTC: the time received is shown in it.
    const char* zone = std::getenv("TZ");
    const std::string keptZone = zone ? zone : "";
    setenv("TZ", "XYZ-10", 1);
    // A few reports, and three that lack their fleet where an older report of their planet has it.
    std::vector<std::int64_t> ids = {1, 2, 17, 123, 250};
    {
        storage::Connection file = storage::Connection::openExisting(local.path(), true);
        storage::Statement lacking = file.prepare(
            "SELECT cur.ID FROM planet AS cur WHERE cur.HasFleet = 0 AND EXISTS (SELECT 1 FROM planet AS q WHERE "
            "q.Uni = cur.Uni AND q.GalaxyID = cur.GalaxyID AND q.SolarsystemID = cur.SolarsystemID AND q.PlanetID = "
            "cur.PlanetID AND q.PlanetName = cur.PlanetName AND q.date < cur.date AND q.HasFleet <> 0) LIMIT 3");
        while (lacking.step())
            ids.push_back(lacking.integer(0));
    }
    ASSERT_EQ(ids.size(), 8u);
    std::size_t filledFromOlder = 0;
    for (const std::int64_t id : ids) {
        const std::int64_t received =
            server.exec("SELECT floor(extract(epoch FROM received))::bigint FROM planet WHERE ID = $1", {id})
                .integer(0, 0);
        const std::string added =
            "Добавил\t" + login + "\t" + DateTime::fromSeconds(received + 10 * 3600).displayText() + "\n";
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(std::to_string(id) + (filled ? " --filled" : ""));
            std::vector<std::string> args = {"detail", "--id", std::to_string(id), "--own", "2:40:7"};
            if (filled)
                args.push_back("--filled");
            const test::CliRun fromFile = run(args, false);
            const test::CliRun fromServer = run(args, true);
            ASSERT_EQ(fromFile.code, 0) << fromFile.err;
            ASSERT_EQ(fromServer.code, 0) << fromServer.err;
            EXPECT_EQ(fromServer.err, "");
            EXPECT_EQ(fromFile.out.find("Добавил"), std::string::npos);
            EXPECT_EQ(fromServer.out, fromFile.out + added);
            filledFromOlder += filled && fromFile.out.find("(доклад от ") != std::string::npos;
        }
    }
    EXPECT_GE(filledFromOlder, 3u); // those show the fleet of the older report
    if (zone)
        setenv("TZ", keptZone.c_str(), 1);
    else
        unsetenv("TZ");

    // An ID the alliance archive does not hold in the universe is said as locally.
    const test::CliRun unknown = run({"detail", "--id", "99999", "--own", "2:40:7"}, true);
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "Доклад с ID 99999 во вселенной 3 не найден.\n");
}

TEST_F(ServerReports, HistoryPrintsTheSameLinesAsTheLocalArchive)
{
    // The planets with the most reports, by name and with every name at their coordinates.
    std::vector<std::vector<std::string>> cases;
    for (const test::StoredReport& r : std::vector<test::StoredReport>(reports.begin(), reports.begin() + 12)) {
        const std::string planet =
            std::to_string(r.galaxy) + ":" + std::to_string(r.system) + ":" + std::to_string(r.position);
        cases.push_back({"history", "--planet", planet, "--name", r.planetName});
        cases.push_back({"history", "--planet", planet});
    }
    std::size_t lines = 0;
    for (const auto& args : cases) {
        SCOPED_TRACE(args[2] + (args.size() > 3 ? " " + args[4] : std::string()));
        const test::CliRun fromFile = run(args, false);
        const test::CliRun fromServer = run(args, true);
        ASSERT_EQ(fromFile.code, 0) << fromFile.err;
        EXPECT_EQ(fromServer.code, 0) << fromServer.err;
        EXPECT_EQ(fromServer.out, fromFile.out);
        EXPECT_EQ(fromServer.err, "");
        for (const char c : fromFile.out)
            lines += c == '\n';
    }
    EXPECT_GT(lines, cases.size()); // some planets have several reports

    // A planet without reports on the server is said as locally.
    const test::CliRun none = run({"history", "--planet", "9:9:9"}, true);
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Докладов о планете [9:9:9] во вселенной 3 нет.\n");
}

TEST_F(ServerReports, ServerWithoutTheLocalArchiveOrAnEmptyAddressIsAUsageError)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"detail", "--uni", "3", "--id", "1", "--own", "1:1:1", "--server", serverDb.address()},
             {"history", "--uni", "3", "--planet", "1:1:1", "--server", serverDb.address()},
             {"detail", "--db", local.path().string(), "--uni", "3", "--id", "1", "--own", "1:1:1", "--server="},
             {"history", "--db", local.path().string(), "--uni", "3", "--planet", "1:1:1", "--server", ""}}) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const test::CliRun usage = test::runCli(args);
        EXPECT_EQ(usage.code, 2);
        EXPECT_EQ(usage.out, "");
        EXPECT_TRUE(usage.err.starts_with("Использование: talvir-cli " + args[0])) << usage.err;
    }
}

} // namespace
} // namespace talvir
