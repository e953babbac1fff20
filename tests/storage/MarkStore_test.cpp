// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFixture.h"
#include "storage/MarkStore.h"
#include "storage/ReportStore.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

using namespace talvir::storage;
using talvir::test::makeReport;
using talvir::test::queryText;
using talvir::test::TempDatabase;

namespace {

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<MarkRow>& rows)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rows)
        out.emplace_back(r.mark, r.nickname);
    return out;
}

std::string reportMarks(const TempDatabase& db)
{
    return queryText(db.path(), "SELECT group_concat(nic || '=' || metka || '@' || Uni, ',') FROM"
                                " (SELECT * FROM planet ORDER BY ID)");
}

} // namespace

TEST(MarkStore, GivesMarksWithApostrophesToTheRowAndEveryReport)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch(
        {makeReport(1, "О'Нил", "10.28.2026 14:00:00"), makeReport(1, "Вася", "10.28.2026 14:00:01"),
         makeReport(1, "О'Нил", "10.28.2026 15:00:00"), makeReport(2, "О'Нил", "10.28.2026 14:00:00")});
    MarkStore marks(db.path());
    marks.giveMark(1, "О'Нил", "не 'трогать'", false);
    EXPECT_EQ(pairs(marks.loadMarks(1)), (std::vector<std::pair<std::string, std::string>>{{"не 'трогать'", "О'Нил"}}));
    EXPECT_EQ(reportMarks(db), "О'Нил=не 'трогать'@1,Вася=--@1,О'Нил=не 'трогать'@1,О'Нил=--@2");

    // A known player's row is rewritten, not doubled.
    marks.giveMark(1, "О'Нил", "фарм", true);
    EXPECT_EQ(pairs(marks.loadMarks(1)), (std::vector<std::pair<std::string, std::string>>{{"фарм", "О'Нил"}}));
    EXPECT_EQ(reportMarks(db), "О'Нил=фарм@1,Вася=--@1,О'Нил=фарм@1,О'Нил=--@2");

    // A player said to be known but without a row in this universe gets one; the other universe keeps its own.
    marks.giveMark(2, "О'Нил", "чужая", true);
    EXPECT_EQ(pairs(marks.loadMarks(2)), (std::vector<std::pair<std::string, std::string>>{{"чужая", "О'Нил"}}));
    EXPECT_EQ(pairs(marks.loadMarks(1)), (std::vector<std::pair<std::string, std::string>>{{"фарм", "О'Нил"}}));

    // Giving "--" takes the mark back off the reports.
    marks.giveMark(1, "О'Нил", "--", true);
    EXPECT_EQ(reportMarks(db), "О'Нил=--@1,Вася=--@1,О'Нил=--@1,О'Нил=чужая@2");
}

TEST(MarkStore, LoadsMarksInDescendingOrderWithEqualMarksTogether)
{
    TempDatabase db;
    MarkStore marks(db.path());
    marks.giveMark(1, "Аня", "фарм", false);
    marks.giveMark(1, "Боря", "Опасен", false);
    marks.giveMark(1, "Вова", "Фарм", false);
    marks.giveMark(1, "Гена", "фарм", false);
    marks.giveMark(1, "Дима", "ёлка", false);
    marks.giveMark(2, "Чужой", "яд", false);
    marks.ensureDefaultMark(1, false);
    const auto rows = marks.loadMarks(1);
    EXPECT_EQ(pairs(rows), (std::vector<std::pair<std::string, std::string>>{{"фарм", "Аня"},
                                                                             {"фарм", "Гена"},
                                                                             {"Фарм", "Вова"},
                                                                             {"Опасен", "Боря"},
                                                                             {"ёлка", "Дима"},
                                                                             {"--", "Метка по умолчанию"}}));
    EXPECT_LT(rows[0].id, rows[1].id);
    EXPECT_TRUE(marks.loadMarks(3).empty());
}

TEST(MarkStore, DeletingAMarkClearsItFromEveryPlayerOfTheUniverse)
{
    TempDatabase db;
    ReportStore(db.path()).saveBatch({makeReport(1, "Аня", "10.28.2026 14:00:00"),
                                      makeReport(1, "Боря", "10.28.2026 14:00:01"),
                                      makeReport(2, "Аня", "10.28.2026 14:00:00")});
    MarkStore marks(db.path());
    for (int uni : {1, 2})
        marks.giveMark(uni, "Аня", "д'Артаньян", false);
    marks.giveMark(1, "Боря", "д'Артаньян", false);
    marks.giveMark(1, "Вова", "другая", false);

    EXPECT_TRUE(marks.deleteMark(1, "д'Артаньян"));
    EXPECT_EQ(pairs(marks.loadMarks(1)), (std::vector<std::pair<std::string, std::string>>{{"другая", "Вова"}}));
    EXPECT_EQ(reportMarks(db), "Аня=--@1,Боря=--@1,Аня=д'Артаньян@2");
    EXPECT_EQ(marks.loadMarks(2).size(), 1u);

    // A mark that no row and no report of the universe carries is not found; one only reports carry is.
    EXPECT_FALSE(marks.deleteMark(1, "д'Артаньян"));
    EXPECT_FALSE(marks.deleteMark(3, "д'Артаньян"));
    EXPECT_TRUE(marks.deleteMark(1, "--"));
    EXPECT_EQ(reportMarks(db), "Аня=--@1,Боря=--@1,Аня=д'Артаньян@2");
}

TEST(MarkStore, DefaultMarkRowIsAddedOrResetToDashes)
{
    TempDatabase db;
    MarkStore marks(db.path());
    marks.ensureDefaultMark(4, false);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(pairs(marks.loadMarks(4)), (Pairs{{"--", "Метка по умолчанию"}}));
    marks.giveMark(4, "Метка по умолчанию", "что-то", true);
    marks.ensureDefaultMark(4, true);
    EXPECT_EQ(pairs(marks.loadMarks(4)), (Pairs{{"--", "Метка по умолчанию"}}));

    // Resetting where the universe has no default row creates it, once.
    marks.giveMark(5, "Аня", "фарм", false);
    marks.ensureDefaultMark(6, true);
    marks.ensureDefaultMark(6, true);
    EXPECT_EQ(pairs(marks.loadMarks(6)), (Pairs{{"--", "Метка по умолчанию"}}));
    EXPECT_EQ(pairs(marks.loadMarks(4)), (Pairs{{"--", "Метка по умолчанию"}}));
    EXPECT_EQ(pairs(marks.loadMarks(5)), (Pairs{{"фарм", "Аня"}}));
}
