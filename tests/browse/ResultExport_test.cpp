// SPDX-License-Identifier: GPL-3.0-or-later
// A result written as CSV (read back by Python's csv module), chunk by chunk with its progress, stop and
// write failure, and selected rows as clipboard text.
#include "browse/ArchiveFixture.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultExport.h"
#include "browse/ResultIndex.h"
#include "storage/Connection.h"
#include "storage/Transaction.h"
#include "support/PythonCsv.h"
#include "support/TempDatabase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::browse {
namespace {

const storage::OwnPlanetRow kOwn{"1", "100", "5", "Родина"};

QueryState byTime()
{
    QueryRequest c;
    c.selectionMode = Selection::All;
    c.selectionAmount = "1";
    c.timeMode = TimeWindow::All;
    c.filterKind = FilterKind::None;
    c.sortKey = SortKey::Time;
    c.sortDirection = SortDirection::Descending;
    c.ownPlanetText = "[1:100:5] Родина";
    c.ownPlanetIndex = 0;
    QueryContext x;
    x.ownPlanets = {kOwn};
    x.universe = "3";
    return buildQuery(c, x, QueryState{}).state;
}

ResultIndex run(const test::TempDatabase& db)
{
    RunOutcome out = runResult(db.path(), byTime(), &kOwn, SortKey::Time, SortDirection::Descending);
    EXPECT_TRUE(out.ok);
    return std::move(out.result);
}

// `count` plain reports, report i one minute older than report i - 1 (so the result keeps their order).
std::vector<test::StoredReport> plain(int count)
{
    std::vector<test::StoredReport> out;
    for (int i = 0; i < count; ++i) {
        test::StoredReport r;
        r.planetName = "П" + std::to_string(i + 1);
        const int minutes = 20 * 60 - i;
        r.date = "2026-06-" + std::to_string(10 + minutes / 1440) + " " + std::to_string(minutes % 1440 / 60 + 10) +
                 ":" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60) + ":00";
        out.push_back(r);
    }
    return out;
}

const std::vector<std::string> kHeader = {"ID",
                                          "Расстояние",
                                          "Галактика",
                                          "Система",
                                          "Позиция",
                                          "Планета",
                                          "Ник",
                                          "Метка",
                                          "Металл",
                                          "Кристалл",
                                          "Дейтерий",
                                          "Энергия",
                                          "Флот",
                                          "Оборона",
                                          "Дата",
                                          "Добыча",
                                          "Б. тр.",
                                          "Добыча/ч",
                                          "Разделы",
                                          "Добавил",
                                          "Флот (учтённый)",
                                          "Флот: доклад",
                                          "Оборона (учтённая)",
                                          "Оборона: доклад"};

TEST(ResultCsv, PythonReadsBackEveryValueInFull)
{
    test::TempDatabase db;
    test::storeReports(db.path(), {{.galaxy = 1,
                                    .system = 90,
                                    .position = 5,
                                    .date = "2026-06-15 11:30:00",
                                    .nic = "=cmd|' /C calc'!A0",
                                    .metka = "--",
                                    .planetName = "Дом, \"милый\"\nдом",
                                    .metal = 368769779,
                                    .crystal = 20,
                                    .deuterium = 30,
                                    .energy = -150,
                                    .assaultPower = 10000000000.0,
                                    .defencePower = 2.5},
                                   {.galaxy = 2,
                                    .system = 1,
                                    .position = 1,
                                    .date = "2026-06-15 10:00:00",
                                    .nic = "Анна",
                                    .metka = "@враг",
                                    .planetName = "-Колония",
                                    .sections = ""}});
    const ResultIndex result = run(db);
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    std::string text;
    const CsvOutcome out = writeResultCsv(
        connection, result, 0, result.size(),
        [&](std::string_view piece) {
            text += piece;
            return true;
        },
        [](std::size_t) { return true; });
    EXPECT_EQ(out.end, CsvEnd::Written);
    EXPECT_EQ(out.rows, 2u);
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFID,Расстояние,Галактика,", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    const auto file = db.directory() / "list.csv";
    std::ofstream(file, std::ios::binary) << text;
    const auto rows = test::readCsvWithPython(file);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0], kHeader);
    const std::vector<std::string> first = {"1", "3650", "1", "90", "5", "Дом, \"милый\"\nдом", "'=cmd|' /C calc'!A0",
                                            "--", "368769779", "20", "30", "-150", "10000000000", "2.5",
                                            "15.06.2026 11:30:00",
                                            // the loot as a full number; no loot per hour without a universe
                                            "184384914", "7376", "--", "fd",
                                            // no sender here; the fleet and defence the list counts, its own
                                            "", "10000000000", "", "2", ""};
    EXPECT_EQ((*rows)[1], first);
    EXPECT_EQ((*rows)[2][5], "'-Колония");
    EXPECT_EQ((*rows)[2][6], "Анна");
    EXPECT_EQ((*rows)[2][7], "'@враг");
    EXPECT_EQ((*rows)[2][18], "-"); // no section seen: left without the apostrophe
}

TEST(ResultCsv, ChunksReportProgressAndStopWhenAsked)
{
    test::TempDatabase db;
    test::storeReports(db.path(), plain(600));
    const ResultIndex result = run(db);
    ASSERT_EQ(result.size(), 600u);
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    auto lines = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };

    std::string text;
    std::vector<std::size_t> progress;
    const auto collect = [&](std::string_view piece) {
        text += piece;
        return true;
    };
    CsvOutcome out = writeResultCsv(connection, result, 0, result.size(), collect, [&](std::size_t done) {
        progress.push_back(done);
        return true;
    });
    EXPECT_EQ(out.end, CsvEnd::Written);
    EXPECT_EQ(out.rows, 600u);
    EXPECT_EQ(progress, (std::vector<std::size_t>{256, 512, 600}));
    EXPECT_EQ(lines(text), 601);

    // Stop after the first chunk: what was written stays, nothing more comes.
    text.clear();
    out = writeResultCsv(connection, result, 0, result.size(), collect, [](std::size_t) { return false; });
    EXPECT_EQ(out.end, CsvEnd::Stopped);
    EXPECT_EQ(out.rows, 256u);
    EXPECT_EQ(lines(text), 257);

    // A write that fails stops at once (the header here).
    int calls = 0;
    out = writeResultCsv(
        connection, result, 0, result.size(), [&](std::string_view) { return ++calls < 2; },
        [](std::size_t) { return true; });
    EXPECT_EQ(out.end, CsvEnd::WriteFailed);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(out.rows, 0u);

    // A range of the result (a list page), a report deleted since the run left out.
    storage::Connection::openExisting(db.path()).exec("DELETE FROM planet WHERE PlanetName = 'П53'");
    text.clear();
    out = writeResultCsv(connection, result, 51, 102, collect, [](std::size_t) { return true; });
    EXPECT_EQ(out.end, CsvEnd::Written);
    EXPECT_EQ(out.rows, 50u);
    EXPECT_NE(text.find("\r\n52,"), std::string::npos);
    EXPECT_EQ(text.find(",П53,"), std::string::npos);
    EXPECT_EQ(text.find("\r\n103,"), std::string::npos);
}

// Between two chunks the archive is not held: another program's save commits at once, and the rows it deleted
// are left out of the chunks still to come.
TEST(ResultCsv, ASaveBetweenChunksIsNotHeldUp)
{
    test::TempDatabase db;
    test::storeReports(db.path(), plain(600));
    const ResultIndex result = run(db);
    storage::Connection connection = storage::Connection::openExisting(db.path(), true);
    storage::Connection other = storage::Connection::openExisting(db.path());
    std::string text;
    int saves = 0;
    const CsvOutcome out = writeResultCsv(
        connection, result, 0, result.size(),
        [&](std::string_view piece) {
            text += piece;
            return true;
        },
        [&](std::size_t done) {
            if (done == kCsvChunkRows) {
                storage::Transaction save(other);
                other.exec("DELETE FROM planet WHERE PlanetName = 'П300'");
                save.commit(); // throws "database is locked" while the export holds the archive
                ++saves;
            }
            return true;
        });
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(out.end, CsvEnd::Written);
    EXPECT_EQ(out.rows, 599u);
    EXPECT_EQ(text.find(",П300,"), std::string::npos);
    EXPECT_NE(text.find(",П299,"), std::string::npos);
}

TEST(ResultCopy, HeaderAndFullValuesWithLeadingCells)
{
    RowCopy row{};
    row[0] = "17";
    row[78] = "3650";
    row[1] = "1";
    row[2] = "90";
    row[3] = "5";
    row[9] = "Дом\tи\nсад";
    row[6] = "Анна";
    row[8] = "--";
    row[10] = "368769779";
    row[56] = "10000000000";
    row[5] = "03.02.2026 04:05:06";
    row[74] = "1";
    row[77] = "1";
    const std::string text = copyText({"Номер", "Откуда"}, {{{"2", "От [1:100:5] Родина"}, RowFields(row)}});
    // A copy without loot cells leaves those columns empty; without older reports given, the defence the
    // report did not see is "?".
    EXPECT_EQ(text, "Номер\tОткуда\tID\tРасстояние\tГалактика\tСистема\tПозиция\tПланета\tНик\tМетка\tМеталл\t"
                    "Кристалл\tДейтерий\tЭнергия\tФлот\tОборона\tДата\tДобыча\tБ. тр.\tДобыча/ч\tРазделы\tДобавил\t"
                    "Флот (учтённый)\tФлот: доклад\tОборона (учтённая)\tОборона: доклад\n"
                    "2\tОт [1:100:5] Родина\t17\t3650\t1\t90\t5\tДом и сад\tАнна\t--\t368769779\t\t\t\t10000000000\t\t"
                    "03.02.2026 04:05:06\t\t\t\tft\t\t10000000000\t\t?\t\n");
}

} // namespace
} // namespace talvir::browse
