// SPDX-License-Identifier: GPL-3.0-or-later
// What saving, marking and clearing do, the same in the local archive and in the alliance archive on the
// test run's server: each test runs once per engine.
#include "ReportFixture.h"
#include "storage/Cleanup.h"
#include "support/ArchiveEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using talvir::DateTime;
using talvir::intake::Field;
using talvir::intake::ReportRecord;
using talvir::intake::SaveCounts;
using talvir::storage::Error;
using talvir::storage::MarkRow;
using talvir::storage::ReportArchive;
using talvir::test::ArchiveEngine;
using talvir::test::makeReport;

namespace {

class SharedArchive : public ::testing::TestWithParam<ArchiveEngine::Kind>
{
  protected:
    ArchiveEngine archive{GetParam()};

    std::vector<std::string> nicknames(std::int64_t uni) const
    {
        std::vector<std::string> names;
        for (const auto& row : archive.stored(uni))
            names.push_back(row.nickname);
        return names;
    }
    std::vector<std::string> marksOfReports(std::int64_t uni) const
    {
        std::vector<std::string> marks;
        for (const auto& row : archive.stored(uni))
            marks.push_back(row.nickname + "=" + row.mark);
        return marks;
    }
};

using Names = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairs(const std::vector<MarkRow>& rows)
{
    Pairs out;
    for (const auto& r : rows)
        out.emplace_back(r.mark, r.nickname);
    return out;
}

TEST_P(SharedArchive, SavesNewReportsInPageOrderAndCountsTheKnownOnes)
{
    const auto& reports = archive.reports();
    EXPECT_EQ(reports.saveBatch({}), (SaveCounts{0, 0}));
    // The same report twice on one page, and once more with its date already in the stored form.
    EXPECT_EQ(
        reports.saveBatch({makeReport(3, "Яна", "10.28.2026 14:00:00"), makeReport(3, "Борис", "10.28.2026 14:00:01"),
                           makeReport(3, "Яна", "10.28.2026 14:00:00"), makeReport(3, "Яна", "2026-10-28 14:00:00"),
                           makeReport(3, "Аня", "10.28.2026 14:00:02"), makeReport(4, "Яна", "10.28.2026 14:00:00")}),
        (SaveCounts{4, 2}));
    EXPECT_EQ(nicknames(3), (Names{"Яна", "Борис", "Аня"}));
    // A second page overlapping the first: the known reports are counted, the new ones come after the stored.
    ReportRecord otherPlanet = makeReport(3, "Борис", "10.28.2026 14:00:01");
    otherPlanet[Field::PlanetName] = "Луна";
    EXPECT_EQ(reports.saveBatch({makeReport(3, "Вера", "10.29.2026 09:00:00"),
                                 makeReport(3, "Аня", "10.28.2026 14:00:02"), otherPlanet}),
              (SaveCounts{2, 1}));
    const auto rows = archive.stored(3);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(nicknames(3), (Names{"Яна", "Борис", "Аня", "Вера", "Борис"}));
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].id, rows[i].id);
    EXPECT_EQ(rows[4].planetName, "Луна");
    EXPECT_EQ(rows[3].date, "2026-10-29 09:00:00");
    EXPECT_EQ(reports.count(3), 5);
    EXPECT_EQ(reports.count(4), 1);
}

// Texts that mean something to a statement or an array of values are stored as they came, byte for byte.
TEST_P(SharedArchive, StoresEveryTextAsItCame)
{
    const Names names{"Ян\"а", "обратная\\черта",          "{x,y}",        "NULL", " ",
                      "",      "'; DROP TABLE planet; --", "с\tтабуляцией"};
    std::vector<ReportRecord> batch;
    for (std::size_t i = 0; i < names.size(); ++i) {
        batch.push_back(makeReport(5, names[i], "10.28.2026 14:00:0" + std::to_string(i)));
        batch.back()[Field::PlanetName] = names[i];
    }
    EXPECT_EQ(archive.reports().saveBatch(batch), (SaveCounts{static_cast<std::int64_t>(names.size()), 0}));
    EXPECT_EQ(nicknames(5), names);
    for (const auto& row : archive.stored(5))
        EXPECT_EQ(row.planetName, row.nickname);
}

TEST_P(SharedArchive, AValueThatDoesNotConvertStoresNothingOfTheBatch)
{
    const struct
    {
        const char* name;
        Field field;
        const char* bad;
    } cases[] = {
        {"date that does not exist", Field::date, "13.45.2026 10:00:00"},
        {"letters in a number", Field::Metal, "12a"},
        {"beyond 64 bits", Field::Crystal, "99999999999999999999"},
        {"empty universe", Field::Uni, ""},
    };
    archive.reports().saveBatch({makeReport(1, "старый", "10.01.2026 00:00:00")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReportRecord> batch;
        for (int i = 0; i < 3; ++i)
            batch.push_back(makeReport(1, "Игрок" + std::to_string(i), "10.28.2026 14:03:2" + std::to_string(i)));
        batch[2][c.field] = c.bad;
        EXPECT_THROW(archive.reports().saveBatch(batch), Error);
        EXPECT_EQ(nicknames(1), Names{"старый"});
    }
}

TEST_P(SharedArchive, AMarkReachesThePlayersRowAndEveryReportOfThePlayerInTheUniverse)
{
    archive.reports().saveBatch(
        {makeReport(1, "О'Нил", "10.28.2026 14:00:00"), makeReport(1, "Вася", "10.28.2026 14:00:01"),
         makeReport(1, "О'Нил", "10.28.2026 15:00:00"), makeReport(2, "О'Нил", "10.28.2026 14:00:00")});
    const auto& marks = archive.marks();
    marks.giveMark(1, "О'Нил", "не 'трогать'", false);
    EXPECT_EQ(pairs(marks.loadMarks(1)), (Pairs{{"не 'трогать'", "О'Нил"}}));
    EXPECT_EQ(marksOfReports(1), (Names{"О'Нил=не 'трогать'", "Вася=--", "О'Нил=не 'трогать'"}));
    marks.giveMark(1, "О'Нил", "фарм", true);
    EXPECT_EQ(pairs(marks.loadMarks(1)), (Pairs{{"фарм", "О'Нил"}}));
    EXPECT_EQ(marksOfReports(2), Names{"О'Нил=--"});

    marks.giveMark(1, "Вася", "фарм", false);
    EXPECT_TRUE(marks.deleteMark(1, "фарм"));
    EXPECT_TRUE(marks.loadMarks(1).empty());
    EXPECT_EQ(marksOfReports(1), (Names{"О'Нил=--", "Вася=--", "О'Нил=--"}));
    EXPECT_FALSE(marks.deleteMark(1, "фарм"));
    EXPECT_TRUE(marks.mayChangeMarks());
}

TEST_P(SharedArchive, MarksLoadDescendingInTheRussianOrderWithTheDefaultRowOnce)
{
    const auto& marks = archive.marks();
    marks.giveMark(1, "Аня", "фарм", false);
    marks.giveMark(1, "Боря", "Опасен", false);
    marks.giveMark(1, "Вова", "Фарм", false);
    marks.giveMark(1, "Гена", "фарм", false);
    marks.giveMark(1, "Дима", "ёлка", false);
    marks.giveMark(2, "Чужой", "яд", false);
    marks.ensureDefaultMark(1, false);
    const auto rows = marks.loadMarks(1);
    EXPECT_EQ(pairs(rows), (Pairs{{"фарм", "Аня"},
                                  {"фарм", "Гена"},
                                  {"Фарм", "Вова"},
                                  {"Опасен", "Боря"},
                                  {"ёлка", "Дима"},
                                  {"--", "Метка по умолчанию"}}));
    EXPECT_LT(rows[0].id, rows[1].id);

    marks.giveMark(4, "Метка по умолчанию", "что-то", false);
    marks.ensureDefaultMark(4, true);
    marks.ensureDefaultMark(5, true);
    marks.ensureDefaultMark(5, true);
    EXPECT_EQ(pairs(marks.loadMarks(4)), (Pairs{{"--", "Метка по умолчанию"}}));
    EXPECT_EQ(pairs(marks.loadMarks(5)), (Pairs{{"--", "Метка по умолчанию"}}));
}

TEST_P(SharedArchive, TheCleanUpRemovesWhatItCountedToTheSecond)
{
    archive.reports().saveBatch(
        {makeReport(3, "месяц и секунда", "09.08.2026 11:59:59"), makeReport(3, "ровно месяц", "09.08.2026 12:00:00"),
         makeReport(3, "сегодня", "10.08.2026 11:00:00"), makeReport(3, "из будущего", "12.01.2026 00:00:00"),
         makeReport(4, "другая вселенная", "01.01.2020 00:00:00")});
    const DateTime now = *DateTime::make(2026, 10, 8, 12, 0, 0);
    const auto older = talvir::storage::planCleanup("Старше Х дней", "30", now);
    EXPECT_EQ(talvir::storage::countCleanup(archive.reports(), "3", older), 1);
    EXPECT_EQ(talvir::storage::runCleanup(archive.reports(), "3", older), 1);
    EXPECT_EQ(nicknames(3), (Names{"ровно месяц", "сегодня", "из будущего"}));
    EXPECT_THROW(archive.reports().deleteDatedBefore(3, "08.09.2026"), Error);

    const auto all = talvir::storage::planCleanup("Все", "", now);
    EXPECT_EQ(talvir::storage::countCleanup(archive.reports(), "3", all), 3);
    EXPECT_EQ(talvir::storage::runCleanup(archive.reports(), "3", all), 3);
    EXPECT_TRUE(archive.stored(3).empty());
    EXPECT_EQ(nicknames(4), Names{"другая вселенная"});
}

TEST_P(SharedArchive, FilterValuesAreDistinctInTheRussianOrder)
{
    archive.reports().saveBatch(
        {makeReport(1, "Яков", "10.28.2026 14:00:00", "фарм"), makeReport(1, "артём", "10.28.2026 14:00:02", "--"),
         makeReport(1, "Борис", "10.28.2026 14:00:03", "фарм"), makeReport(1, "Яков", "10.28.2026 14:00:01", "опасен"),
         makeReport(1, "Артём", "10.28.2026 14:00:05", "--"), makeReport(1, "Д'Артаньян", "10.28.2026 14:00:04", "--"),
         makeReport(2, "Алла", "10.28.2026 14:00:00", "чужая")});
    using Column = ReportArchive::Column;
    // Texts equal but for letter case stay two values, side by side in byte order.
    EXPECT_EQ(archive.reports().distinctValues(Column::Nickname, 1),
              (Names{"Артём", "артём", "Борис", "Д'Артаньян", "Яков"}));
    EXPECT_EQ(archive.reports().distinctValues(Column::Mark, 1), (Names{"--", "опасен", "фарм"}));
    EXPECT_EQ(archive.reports().distinctValues(Column::Alliance, 1), Names{"--"});
    EXPECT_EQ(archive.reports().distinctValues(Column::Nickname, 3), Names{});
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedArchive, ::testing::Values(ArchiveEngine::Local, ArchiveEngine::Server),
                         [](const auto& info) { return talvir::test::engineName(info.param); });

} // namespace
