// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying an old archive (Access, Jet) over into the program's archive. The fixtures in tests/data/jet were
// made by tests/data/jet/make-fixtures.py with a Jet 4 writer (see the script's head).
#include "ReportFixture.h"
#include "storage/JetConvert.h"
#include "storage/MarkStore.h"
#include "storage/ReportStore.h"
#include "storage/SettingsStore.h"
#include "storage/UniverseStore.h"
#include "support/RecordDump.h"
#include "support/TempDatabase.h"

#include <fstream>
#include <gtest/gtest.h>

namespace talvir::storage {
namespace {

using test::queryText;

std::filesystem::path fixture(const char* name)
{
    return std::filesystem::path(TALVIR_TEST_DATA) / "jet" / name;
}

// The mark column of the stored reports of one player in one universe, in ID order, joined by "|".
std::string reportMarks(const std::filesystem::path& db, std::int64_t uni, const std::string& nic)
{
    auto connection = Connection::openExisting(db);
    auto st = connection.prepare("SELECT metka FROM planet WHERE Uni = ?1 AND nic = ?2 ORDER BY ID");
    st.bindAll({uni, nic});
    std::string marks;
    while (st.step())
        marks += (marks.empty() ? "" : "|") + st.text(0);
    return marks;
}

std::vector<std::string> filesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(JetConvert, MakesAMissingArchiveWithEveryTable)
{
    test::TempDatabase db(test::TempDatabase::Missing);
    const ConvertCounts counts = convertJetArchive(fixture("full.mdb"), db.path());
    EXPECT_TRUE(counts.created);
    EXPECT_EQ(convertSummary(counts), "Вселенных перенесено: 2\nСвоих планет перенесено: 3\nМеток перенесено: 4\n"
                                      "Докладов перенесено: 5\nУже были в архиве: 1\n");
    EXPECT_TRUE(counts.skipped.empty());
    EXPECT_EQ(filesIn(db.directory()), std::vector<std::string>{"zartadb.mdb"}); // no scratch file left

    const UniverseStore unis(db.path());
    EXPECT_EQ(unis.loadUniverses(),
              (std::vector<UniverseRow>{{"3", "1", "6", "4", "2", "0"}, {"7", "2", "10", "8", "6", "1"}}));
    EXPECT_EQ(unis.loadOwnPlanets(3),
              (std::vector<OwnPlanetRow>{{"1", "100", "5", "Дом"}, {"2", "200", "7", "Дача 'Север'"}}));
    EXPECT_EQ(unis.loadOwnPlanets(7), (std::vector<OwnPlanetRow>{{"9", "499", "15", "[9:499:15]"}}));
    EXPECT_EQ(MarkStore(db.path()).loadMarkList(3),
              (intake::MarkList{{"друг", "Пётр"}, {"враг", "Вася"}, {"--", "Метка по умолчанию"}}));
    EXPECT_EQ(SettingsStore(db.path()).read(), (SettingsRow{2, 12, 1, 300, 4, 0, -3}));

    // Every report of a marked player carries the player's mark in its universe, "--" where there is none.
    EXPECT_EQ(reportMarks(db.path(), 3, "Вася"), "враг|враг");
    EXPECT_EQ(reportMarks(db.path(), 3, "Пётр"), "друг");  // empty in the old file
    EXPECT_EQ(reportMarks(db.path(), 3, "O'Brien"), "--"); // marked in universe 7 only
    EXPECT_EQ(reportMarks(db.path(), 7, "Вася"), "--");
    EXPECT_EQ(queryText(db.path(), "SELECT date || ' ' || Moon || SmallTransport || ' ' || AssaultPower || ' ' ||"
                                   " HasFleet || HasResearch || ' ' || PlanetName FROM planet WHERE nic = 'O''Brien'"),
              "2026-05-07 12:00:00 112 1.5 11 Сырьё на складе");
    EXPECT_EQ(queryText(db.path(), "SELECT count(*) FROM planet"), "5");
}

TEST(JetConvert, OtherColumnKindsArriveAsTheSameValues)
{
    test::TempDatabase db(test::TempDatabase::Missing);
    const ConvertCounts counts = convertJetArchive(fixture("kinds.mdb"), db.path());
    EXPECT_EQ(convertSummary(counts), "Вселенных перенесено: 1\nСвоих планет перенесено: 1\nМеток перенесено: 1\n"
                                      "Докладов перенесено: 2\nУже были в архиве: 0\n");
    EXPECT_EQ(UniverseStore(db.path()).loadUniverses(), (std::vector<UniverseRow>{{"5", "2", "11", "9", "7", "1"}}));
    EXPECT_EQ(SettingsStore(db.path()).read(), (SettingsRow{1, 3, 2, 150, 2, 1, -2}));
    EXPECT_EQ(
        queryText(db.path(),
                  "SELECT group_concat(GalaxyID || ':' || SolarsystemID || ':' || PlanetID || ' ' || date || ' ' ||"
                  " Moon || HasFleet || HasDefence || HasBuildings || HasResearch || ' ' || Metal || ' ' ||"
                  " Crystal || ' ' || Deuterium || ' ' || Energy || ' ' || SmallTransport || ' ' ||"
                  " AssaultPower || ' ' || metka || ' ' || PlanetName, '|') FROM planet"),
        "2:45:6 2026-10-28 14:03:21 11101 1250000 300 70 -12 255 2.5 ферма Луна 'Б'|"
        "2:45:6 2026-10-29 08:00:00 01001 1250001 300 70 -12 255 2.5 ферма Луна 'Б'");
}

TEST(JetConvert, RowsThatDoNotConvertAreSkippedAndTheRestStored)
{
    test::TempDatabase db(test::TempDatabase::Missing);
    const ConvertCounts counts = convertJetArchive(fixture("bad-rows.mdb"), db.path());
    std::vector<std::string> reasons;
    for (const auto& skip : counts.skipped)
        reasons.push_back(skipReason(skip));
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "Таблица «uni», ID 2: значение «2.5» в столбце «Speed» не подходит.",
                           "Таблица «Properties», ID 1: значение «40000» в столбце «TimeAmount» не подходит.",
                           "Таблица «planet», ID 2: значение «12a» в столбце «Metal» не подходит.",
                       }));
    EXPECT_EQ(counts.universes, 1);
    EXPECT_EQ(counts.reports, 2);
    EXPECT_EQ(convertSummary(counts).substr(convertSummary(counts).rfind("Пропущено")), "Пропущено строк: 3\n");
    // The settings row that could not be kept leaves the new archive's own.
    EXPECT_EQ(SettingsStore(db.path()).read(), (SettingsRow{0, 1, 3, 20001, 1, 1, 0}));
}

TEST(JetConvert, AddsToAnExistingArchiveOnlyWhatItLacks)
{
    test::TempDatabase db;
    const UniverseStore unis(db.path());
    unis.insertUniverse({"3", "5", "1", "1", "1", "1"}, {{"4", "4", "4", "Своя"}});
    MarkStore(db.path()).giveMark(3, "Вася", "друг", false);
    auto vasya = test::makeReport(3, "Вася", "10.28.2026 14:03:21", "друг");
    auto petr = test::makeReport(3, "Пётр", "10.29.2026 14:03:21");
    ReportStore(db.path()).saveBatch({vasya, petr});
    SettingsStore(db.path()).writeHourOffset(5);

    const ConvertCounts counts = convertJetArchive(fixture("full.mdb"), db.path());
    EXPECT_FALSE(counts.created);
    // Universe 3 keeps its values and its own planet; 7 comes with its own. Вася keeps his mark in 3.
    EXPECT_EQ(convertSummary(counts), "Вселенных перенесено: 1\nСвоих планет перенесено: 1\nМеток перенесено: 3\n"
                                      "Докладов перенесено: 5\nУже были в архиве: 1\n");
    EXPECT_EQ(unis.loadUniverses(),
              (std::vector<UniverseRow>{{"3", "5", "1", "1", "1", "1"}, {"7", "2", "10", "8", "6", "1"}}));
    EXPECT_EQ(unis.loadOwnPlanets(3), (std::vector<OwnPlanetRow>{{"4", "4", "4", "Своя"}}));
    EXPECT_EQ(reportMarks(db.path(), 3, "Вася"), "друг|друг|друг");
    // Пётр's mark is new: it goes into his report that was there before as well.
    EXPECT_EQ(reportMarks(db.path(), 3, "Пётр"), "друг|друг");
    EXPECT_EQ(SettingsStore(db.path()).read().value().hourOffset, 5);

    // Once more: everything is there already.
    const ConvertCounts again = convertJetArchive(fixture("full.mdb"), db.path());
    EXPECT_EQ(convertSummary(again), "Вселенных перенесено: 0\nСвоих планет перенесено: 0\nМеток перенесено: 0\n"
                                     "Докладов перенесено: 0\nУже были в архиве: 6\n");
}

TEST(JetConvert, AnOldFileThatCannotBeReadChangesNothing)
{
    // Cut at a page's end after many reports: the first parts are stored before the damage shows.
    const std::string many = test::readTestData("jet/reports-10000.mdb");
    const std::string cut = many.substr(0, many.size() * 3 / 4 / 4096 * 4096);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing archive" : "missing archive");
        test::TempDatabase db(existing ? test::TempDatabase::Prepared : test::TempDatabase::Missing);
        const auto old = db.directory() / "old.mdb";
        std::ofstream(old, std::ios::binary) << cut;
        const std::string before = existing ? db.readRaw() : "";
        EXPECT_THROW(convertJetArchive(old, db.path()), JetError);
        EXPECT_THROW(convertJetArchive(fixture("missing-table.mdb"), db.path()), JetError);
        if (existing) {
            EXPECT_EQ(db.readRaw(), before);
        }
        EXPECT_EQ(filesIn(db.directory()), existing ? (std::vector<std::string>{"old.mdb", "zartadb.mdb"})
                                                    : std::vector<std::string>{"old.mdb"});
    }
}

TEST(JetConvert, ReportsProgressUpToTheTotal)
{
    test::TempDatabase db(test::TempDatabase::Missing);
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const ConvertCounts counts =
        convertJetArchive(fixture("reports-10000.mdb"), db.path(),
                          [&](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); });
    EXPECT_EQ(counts.reports, 10000);
    ASSERT_GT(calls.size(), 5u);
    EXPECT_EQ(calls.front(), std::make_pair(std::int64_t{0}, std::int64_t{10004}));
    EXPECT_EQ(calls.back(), std::make_pair(std::int64_t{10004}, std::int64_t{10004}));
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    EXPECT_EQ(reportMarks(db.path(), 1, "Игрок7").substr(0, 9), "враг|");
}

} // namespace
} // namespace talvir::storage
