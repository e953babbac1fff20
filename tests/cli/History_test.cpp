// SPDX-License-Identifier: GPL-3.0-or-later
// talvir-cli history as a user runs it: one planet's reports over time with the growth per hour since the
// previous report of the same name, every name at the coordinates without --name, and the failures.
#include "browse/ArchiveFixture.h"
#include "support/CliRun.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace talvir {
namespace {

using test::runCli;

class HistoryCommand : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        test::storeReports(m_db.path(), {
                                            {.galaxy = 1,
                                             .system = 100,
                                             .position = 5,
                                             .date = "2026-02-01 12:00:00",
                                             .planetName = "Колония",
                                             .metal = 2600,
                                             .crystal = 900,
                                             .deuterium = 150,
                                             .assaultPower = 5000,
                                             .defencePower = 300},
                                            {.galaxy = 1,
                                             .system = 100,
                                             .position = 5,
                                             .date = "2026-02-01 10:00:00",
                                             .planetName = "Колония",
                                             .metal = 1000,
                                             .crystal = 500,
                                             .deuterium = 100,
                                             .assaultPower = 1200,
                                             .defencePower = 300},
                                            {.galaxy = 1,
                                             .system = 100,
                                             .position = 5,
                                             .date = "2026-02-01 11:00:00",
                                             .planetName = "Луна",
                                             .metal = 10,
                                             .moon = 1},
                                            {.galaxy = 1,
                                             .system = 100,
                                             .position = 5,
                                             .date = "2026-02-01 13:00:00",
                                             .planetName = "Колония",
                                             .metal = 5,
                                             .uni = 4},
                                            {.galaxy = 1, .system = 100, .position = 6, .date = "2026-02-01 13:00:00"},
                                        });
    }
    std::vector<std::string> args(std::vector<std::string> more) const
    {
        std::vector<std::string> a{"history", "--db", m_db.path().string(), "--uni", "3", "--planet", "1:100:5"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    test::TempDatabase m_db;
};

TEST_F(HistoryCommand, OnePlanetOverTime)
{
    const auto run = runCli(args({"--name", "Колония"}));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Колония\t01.02.2026 10:00:00\t1000\t500\t100\t1200\t300\t--\t--\t--\n"
                       "Колония\t01.02.2026 12:00:00\t2600\t900\t150\t5000\t300\t800\t200\t25\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(HistoryCommand, EveryNameAtTheCoordinatesEachFromItsOwnReports)
{
    const auto run = runCli(args({}));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Колония\t01.02.2026 10:00:00\t1000\t500\t100\t1200\t300\t--\t--\t--\n"
                       "Луна\t01.02.2026 11:00:00\t10\t0\t0\t0\t0\t--\t--\t--\n"
                       "Колония\t01.02.2026 12:00:00\t2600\t900\t150\t5000\t300\t800\t200\t25\n");
}

TEST_F(HistoryCommand, Failures)
{
    auto run = runCli(args({"--name", "Нет такой"}));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Докладов о планете [1:100:5] «Нет такой» во вселенной 3 нет.\n");
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"history", "--db", m_db.path().string(), "--uni", "3"},
             {"history", "--db", m_db.path().string(), "--uni", "3", "--planet", "1:100"},
             {"history", "--db", m_db.path().string(), "--uni", "x", "--planet", "1:100:5"},
             {"history", "--db", m_db.path().string(), "--uni", "3", "--planet", "1:100:5", "--what", "1"}}) {
        run = runCli(bad);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("Использование: talvir-cli history --db PATH --uni N --planet G:S:P [--name NAME]"),
                  std::string::npos)
            << run.err;
    }
    run = runCli({"history", "--db", (m_db.directory() / "none.mdb").string(), "--uni", "3", "--planet", "1:1:1"});
    EXPECT_EQ(run.code, 2);
    EXPECT_FALSE(std::filesystem::exists(m_db.directory() / "none.mdb"));
}

} // namespace
} // namespace talvir
