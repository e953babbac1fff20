// SPDX-License-Identifier: GPL-3.0-or-later
// What the detail tab and the planet history read from the alliance archive: one report by ID and one planet's
// reports give the same rows as the same reports stored locally; and who added a report, for the server's report
// of a row only.
#include "browse/AddedBy.h"
#include "browse/ArchiveFixture.h"
#include "browse/PlanetReports.h"
#include "browse/ResultSet.h"
#include "storage/ServerSchema.h"
#include "support/ServerDatabase.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace talvir::browse {
namespace {

using test::StoredReport;

const DateTime kNow = *DateTime::make(2026, 6, 20, 12, 0, 0);

// The generated reports with one of each key (the server's report key refuses copies), and a planet with its moon
// whose reports share dates, so the order by date alone would not decide.
std::vector<StoredReport> reports()
{
    std::vector<StoredReport> out = {
        {.galaxy = 4, .system = 2, .position = 3, .date = "2026-02-02 10:00:00", .metal = 7},
        {.galaxy = 4, .system = 2, .position = 3, .date = "2026-02-01 10:00:00", .planetName = "Луна"},
        {.galaxy = 4, .system = 2, .position = 4, .date = "2026-02-01 10:00:00"},
        {.galaxy = 4, .system = 2, .position = 3, .date = "2026-02-01 10:00:00", .sections = "fdbt"},
        {.galaxy = 4, .system = 2, .position = 3, .uni = 4},
    };
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::string>> keys;
    for (const StoredReport& r : test::generatedReports(kNow, 400))
        if (keys.emplace(r.galaxy, r.system, r.position, r.planetName, r.date).second)
            out.push_back(r);
    return out;
}

class ServerReads : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(storage::initialiseServerArchive(server).outcome, storage::ServerInit::Created);
        stored = reports();
        test::storeReports(local.path(), stored);
        storeServerReports(server, stored);
    }

    test::TempDatabase local;
    test::ServerDatabase serverDb;
    storage::ServerConnection server = serverDb.connect();
    std::vector<StoredReport> stored;
};

std::vector<std::string> idsOf(const std::vector<RowCopy>& rows)
{
    std::vector<std::string> out;
    for (const RowCopy& r : rows)
        out.push_back(r[RowField::ID]);
    return out;
}

TEST_F(ServerReads, PlanetReportsAreTheLocalArchivesRowsInTheirOrder)
{
    // By date, then ID; without a name the moon's report of the same date comes first by its ID.
    EXPECT_EQ(idsOf(planetReports(server, 3, {4, 2, 3}, std::string("Планета"))), (std::vector<std::string>{"4", "1"}));
    EXPECT_EQ(idsOf(planetReports(server, 3, {4, 2, 3}, std::nullopt)), (std::vector<std::string>{"2", "4", "1"}));
    EXPECT_TRUE(planetReports(server, 3, {9, 9, 9}, std::nullopt).empty());

    // Every planet of the generated reports, with and without its name: the same rows, every text alike.
    std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>> planets;
    for (const StoredReport& r : stored)
        planets.emplace(r.galaxy, r.system, r.position, r.planetName);
    std::size_t compared = 0;
    for (const auto& [g, s, p, name] : planets) {
        for (const std::optional<std::string>& named :
             {std::optional<std::string>(name), std::optional<std::string>()}) {
            const auto fromFile = planetReports(local.path(), 3, {g, s, p}, named);
            const auto fromServer = planetReports(server, 3, {g, s, p}, named);
            ASSERT_EQ(fromServer, fromFile) << g << ":" << s << ":" << p << " " << named.value_or("(every name)");
            compared += fromFile.size();
        }
    }
    EXPECT_GT(compared, stored.size()); // most planets were read twice, some with several reports
}

TEST_F(ServerReads, OneReportByIdAsTheLocalArchiveLoadsIt)
{
    const storage::OwnPlanetRow own{"2", "40", "7", ""};
    for (const std::int64_t id : {std::int64_t{1}, std::int64_t{4}, std::int64_t{17}, std::int64_t{200}}) {
        const auto fromServer = loadRowById(server, id, 3, own);
        ASSERT_TRUE(fromServer) << id;
        EXPECT_EQ(*fromServer, *loadRowById(local.path(), id, 3, own)) << id;
    }
    // Report 5 is of universe 4; an ID not stored.
    EXPECT_FALSE(loadRowById(server, 5, 3, own));
    EXPECT_FALSE(loadRowById(server, 100000, 3, own));
    EXPECT_TRUE(loadRowById(server, 5, 4, own));
}

TEST_F(ServerReads, AddedByNamesTheSenderOfTheServersReportOfTheRowOnly)
{
    const std::string login(server.exec("SELECT session_user").text(0, 0));
    const std::int64_t received = server
                                      .exec("SELECT floor(extract(epoch FROM received))::bigint FROM planet "
                                            "WHERE ID = 1")
                                      .integer(0, 0);
    const RowCopy row = *loadRowById(server, 1, 3, {"1", "1", "1", ""});
    const auto added = addedBy(server, "3", row);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->sender, login);
    EXPECT_EQ(added->receivedSeconds, received);

    // A row whose ID is of another report on the server (a marked entry copied from the local archive), of
    // another universe, or that does not read, has no sender.
    auto changed = [&](int field, const std::string& text) {
        RowCopy other = row;
        other[static_cast<std::size_t>(field)] = text;
        return other;
    };
    EXPECT_FALSE(addedBy(server, "4", row));
    EXPECT_FALSE(addedBy(server, "3", changed(RowField::ID, "2")));
    EXPECT_FALSE(addedBy(server, "3", changed(RowField::PlanetName, "Планета ")));
    EXPECT_FALSE(addedBy(server, "3", changed(RowField::date, "02.02.2026 10:00:01")));
    EXPECT_FALSE(addedBy(server, "3", changed(RowField::PlanetID, "4")));
    EXPECT_FALSE(addedBy(server, "3", changed(RowField::ID, "x")));
    EXPECT_FALSE(addedBy(server, "3", changed(RowField::date, "")));
}

} // namespace
} // namespace talvir::browse
