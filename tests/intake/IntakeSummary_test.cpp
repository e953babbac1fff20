// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/IntakeSummary.h"
#include "intake/ReportParser.h"
#include "support/RecordDump.h"

#include <gtest/gtest.h>
#include <string>

namespace talvir::intake {
namespace {

const DateTime kNow{2026, 10, 28, 15, 0, 0};

std::string report(const std::string& planet, int system)
{
    return "Сырьё на " + planet + " [1:" + std::to_string(system) +
           ":5] (Игрок 'Вася') на 10-28 14:03:21\r\nметалла: 100\r\nШанс на защиту от шпионажа: 0 %\r\n";
}

// The count of whole reports rests on how the parser leaves a record it could not read through.
TEST(IntakeSummary, CompleteReportsAreThoseBeforeTheFailingOne)
{
    struct Case
    {
        const char* name;
        std::string page;
        std::size_t found, complete;
    };
    const Case cases[] = {
        {"whole page", report("А", 1) + report("Б", 2), 2, 2},
        {"no report", "Входящие\r\nКорзина\r\n", 0, 0},
        {"last report cut off by the selection", report("А", 1) + report("Б", 2) + "Сырьё на В [1:3:", 3, 2},
        {"cut off before its end marker", report("А", 1) + "Сырьё на Б [1:2:5] (Игрок 'Петя') на 10-28 14:03:21\r\n", 2,
         1},
        {"the first report broken", "Сырьё на без координат\r\nШанс на защиту от шпионажа: 0 %\r\n" + report("Б", 2), 2,
         0},
        {"a broken report in the middle",
         report("А", 1) + "Сырьё на Б (Игрок)\r\nШанс на защиту от шпионажа: 0 %\r\n" + report("В", 3), 3, 1},
        {"a number beyond 64 bits in the middle",
         report("А", 1) +
             "Сырьё на Б [1:2:5] (Игрок 'Петя') на 10-28 14:03:21\r\nЛинкор 99999999999999999999\r\n"
             "Шанс на защиту от шпионажа: 0 %\r\n" +
             report("В", 3),
         3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Layout layout : {Layout::Classic, Layout::Redesign}) {
            const ParseResult r = parseReports(layout, c.page, "3", {}, kNow);
            EXPECT_EQ(r.ok, c.found == c.complete);
            EXPECT_EQ(r.batch.records.size(), c.found);
            EXPECT_EQ(completeReports(r.batch), c.complete);
        }
    }
    // The fixture of a partial copy: two whole reports, the third cut off.
    const ParseResult partial = parseReports(Layout::Classic, test::readTestData("partial-page.txt"), "1", {}, kNow);
    ASSERT_FALSE(partial.ok);
    EXPECT_EQ(partial.batch.records.size(), 3u);
    EXPECT_EQ(completeReports(partial.batch), 2u);
}

TEST(IntakeSummary, Texts)
{
    EXPECT_EQ(foundStatus(0, 0), "Докладов не найдено");
    EXPECT_EQ(foundStatus(12, 12), "Найдено докладов: 12");
    EXPECT_EQ(foundStatus(4, 3), "Найдено докладов: 4, из них полных: 3");
    EXPECT_EQ(foundStatus(2, 0), "Найдено докладов: 2, из них полных: 0");
    EXPECT_EQ(completeQuestion(3), "Сохранить 3 полных докладов?");
    EXPECT_EQ(savedMessage({12, 0}), "Новые докдады добавлены [ 12 ]");
    EXPECT_EQ(savedMessage({2, 1}), "Новые докдады добавлены [ 2 ]\nУже были в базе: 1");
    EXPECT_EQ(savedMessage({0, 5}), "Новые докдады добавлены [ 0 ]\nУже были в базе: 5");
    EXPECT_EQ(savedStatus({3, 0}), "Сохранено докладов: 3");
    EXPECT_EQ(savedStatus({1, 2}), "Сохранено докладов: 1, уже были в базе: 2");
    EXPECT_EQ(leftOutLine(1), "Не сохранено неполных докладов: 1");
    EXPECT_EQ(parseFailureMessage(false), "Не удалось обработать доклад.");
    EXPECT_EQ(parseFailureMessage(true),
              "Не удалось обработать доклад.\nНа странице больше 32767 докладов; разделите её на части.");
}

} // namespace
} // namespace talvir::intake
