// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/ReportParser.h"
#include "support/RecordDump.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace talvir::intake {
namespace {

const DateTime kNow{2026, 10, 28, 15, 0, 0};
const std::string kEnd = "Шанс на защиту от шпионажа: 0 %\r\nАтака\r\n";

// " 0" n times: the log of n fields that were not found.
std::string zeros(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += " 0";
    return text;
}

TEST(ReportParser, FixturePagesGiveTheExpectedRecordsAndLog)
{
    struct Case
    {
        const char* page;
        Layout layout;
        const char* universe;
        const char* expected; // tests/data/<expected>.dump and .log
        bool ok;
    };
    const Case cases[] = {
        {"sample-page.txt", Layout::Classic, "1", "sample-page", true},
        {"sample-page-crlf.txt", Layout::Classic, "1", "sample-page", true},
        {"redesign-page.txt", Layout::Redesign, "7", "redesign-page", true},
        {"redesign-page-crlf.txt", Layout::Redesign, "7", "redesign-page", true},
        {"partial-page.txt", Layout::Classic, "1", "partial-page", false},
        {"partial-page-crlf.txt", Layout::Classic, "1", "partial-page", false},
        // Planet names the game allows: the start marker's words, "Атака", coordinates, "на ", brackets and
        // digits, each also in the subject line above its report.
        {"names-page.txt", Layout::Classic, "1", "names-page", true},
        {"names-redesign-page.txt", Layout::Redesign, "7", "names-redesign-page", true},
    };
    const DateTime fixtureClock{2026, 1, 2, 10, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const ParseResult r = parseReports(c.layout, test::readTestData(c.page), c.universe, {}, fixtureClock);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_FALSE(r.tooMany);
        EXPECT_EQ(test::dumpBatch(r.batch), test::readTestData(std::string(c.expected) + ".dump"));
        EXPECT_EQ(test::dumpLog(r.log), test::readTestData(std::string(c.expected) + ".log"));
    }
}

TEST(ReportParser, CrlfTwinsAreTheLfPagesWithCarriageReturns)
{
    for (const char* stem : {"sample-page", "redesign-page", "partial-page"}) {
        SCOPED_TRACE(stem);
        const std::string lf = test::readTestData(std::string(stem) + ".txt");
        const std::string crlf = test::readTestData(std::string(stem) + "-crlf.txt");
        EXPECT_EQ(lf.find('\r'), std::string::npos);
        EXPECT_EQ(withCrlfLineEnds(lf), crlf);
        EXPECT_EQ(withCrlfLineEnds(crlf), crlf);
    }
}

struct HeaderCase
{
    const char* name;
    std::string header; // everything from the start marker to the end of the date line
    const char* planet;
    const char* galaxy;
    const char* system;
    const char* position;
    const char* nick;
    const char* date;
};

void expectHeader(const HeaderCase& c, Layout layout)
{
    SCOPED_TRACE(c.name);
    const ParseResult r = parseReports(layout, c.header + "металла:\t1\r\n" + kEnd, "5", {}, kNow);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.batch.count, 1);
    const ReportRecord& rec = r.batch.records[0];
    EXPECT_EQ(rec[Field::PlanetName], c.planet);
    EXPECT_EQ(rec[Field::GalaxyID], c.galaxy);
    EXPECT_EQ(rec[Field::SolarsystemID], c.system);
    EXPECT_EQ(rec[Field::PlanetID], c.position);
    EXPECT_EQ(rec[Field::nic], c.nick);
    EXPECT_EQ(rec[Field::date], c.date);
    EXPECT_EQ(rec[Field::Moon], "0");
    EXPECT_EQ(rec[Field::aliance], "--");
    EXPECT_EQ(rec[Field::metka], "--");
    EXPECT_EQ(rec[Field::Uni], "5");
}

TEST(ReportParser, ClassicHeader)
{
    const HeaderCase cases[] = {
        {"one line", "Сырьё на Колония [1:234:5] (Игрок 'Вася') на 10-28 14:03:21\r\n", "Колония", "1", "234", "5",
         "Вася", "10.28.2026 14:03:21"},
        {"two lines, \"на \" inside the nickname",
         "Сырьё на Колония [9:94:12] (Игрок 'Лена на Луне')\r\nна 10-07 22:11:03\r\n", "Колония", "9", "94", "12",
         "Лена на Луне", "10.07.2026 22:11:03"},
        {"\"на \" inside the planet name", "Сырьё на Луна на небе [1:2:3] (Игрок 'Петя') на 10-07 22:11:03\r\n",
         "Луна на небе", "1", "2", "3", "Петя", "10.07.2026 22:11:03"},
        {"spaces inside the apostrophes go, inner ones stay",
         "Сырьё на Форпост  [10:3:15] (Игрок ' Старый Волк ') на 10-01 00:05:00 \r\n", "Форпост", "10", "3", "15",
         "Старый Волк", "10.01.2026 00:05:00"},
        {"names keep their full stops", "Сырьё на Нов.Москва [9:101:7] (Игрок 'Д.Артаньян') на 10-28 14:03:21\r\n",
         "Нов.Москва", "9", "101", "7", "Д.Артаньян", "10.28.2026 14:03:21"},
        {"brackets in the planet name", "Сырьё на [RUS] Столица [9:94:12] (Игрок 'Лена') на 10-28 14:03:21\r\n",
         "[RUS] Столица", "9", "94", "12", "Лена", "10.28.2026 14:03:21"},
        {"a bracket glued to the name", "Сырьё на База[1] [2:3:4] (Игрок 'Петя') на 10-28 14:03:21\r\n", "База[1]", "2",
         "3", "4", "Петя", "10.28.2026 14:03:21"},
        {"coordinates at the ends of 16 bits", "Сырьё на Край [-32768:32767:007] (Игрок 'Петя') на 10-28 14:03:21\r\n",
         "Край", "-32768", "32767", "007", "Петя", "10.28.2026 14:03:21"},
        {"only spaces are trimmed", "Сырьё на \tКолония [1:2:3] (Игрок 'Вася\t') на 10-28 14:03:21\r\n", "\tКолония",
         "1", "2", "3", "Вася\t", "10.28.2026 14:03:21"},
        {"December in October is last year's", "Сырьё на Колония [1:2:3] (Игрок 'Вася') на 12-31 23:00:00\r\n",
         "Колония", "1", "2", "3", "Вася", "12.31.2025 23:00:00"},
    };
    for (const auto& c : cases)
        expectHeader(c, Layout::Classic);
}

// The name runs up to the last " [" of the header line that coordinates and " (Игрок '" follow.
TEST(ReportParser, PlanetNamesTheGameAllowsInBothLayouts)
{
    struct Case
    {
        const char* name;
        const char* planet;
    };
    const Case cases[] = {
        {"the start marker's words", "Сырьё на складе"},   {"the start marker alone at its end", "Склад Сырьё на"},
        {"the word of the attack link", "Атака"},          {"coordinates", "[1:2:3]"},
        {"coordinates and more", "[1:2:3] [4:5:6] Дом"},   {"\"на \" at the front", "на краю"},
        {"brackets and digits", "[X2] База 7 [1:2] [12]"}, {"a bracket glued to coordinates", "Б[7:8:9]"},
    };
    for (const Layout layout : {Layout::Classic, Layout::Redesign}) {
        const std::string dateLead = layout == Layout::Classic ? "на " : "";
        for (const auto& c : cases) {
            const std::string header =
                "Сырьё на " + std::string(c.planet) + " [4:55:6] (Игрок 'Вася') " + dateLead + "10-28 14:03:21\r\n";
            expectHeader({c.name, header, c.planet, "4", "55", "6", "Вася", "10.28.2026 14:03:21"}, layout);
            // The subject line above the report names the planet too.
            SCOPED_TRACE(c.name);
            const std::string page = "01-02 09:31:07\tКомандование флотом\tРазведданные с " + std::string(c.planet) +
                                     " [4:55:6]\r\n" + header + "металла:\t1\r\n" + kEnd;
            const ParseResult r = parseReports(layout, page, "5", {}, kNow);
            EXPECT_TRUE(r.ok);
            ASSERT_EQ(r.batch.count, 1);
            EXPECT_EQ(r.batch.records[0][Field::PlanetName], c.planet);
        }
    }
}

TEST(ReportParser, RedesignHeader)
{
    const HeaderCase cases[] = {
        {"date right after the player", "Сырьё на Колония [1:234:5] (Игрок 'Вася') 10-28 14:03:21\r\n", "Колония", "1",
         "234", "5", "Вася", "10.28.2026 14:03:21"},
        {"\") \" is searched behind the nickname", "Сырьё на Ко) лония [1:2:3] (Игрок 'Ли) за') 10-07 22:11:03\r\n",
         "Ко) лония", "1", "2", "3", "Ли) за", "10.07.2026 22:11:03"},
        {"a classic header keeps the word before the date",
         "Сырьё на Колония [1:234:5] (Игрок 'Вася') на 10-28 14:03:21\r\n", "Колония", "1", "234", "5", "Вася",
         "на 10.28.2026 14:03:21"},
    };
    for (const auto& c : cases)
        expectHeader(c, Layout::Redesign);
}

TEST(ReportParser, ReadsTheNumbersOfTheBody)
{
    struct Case
    {
        const char* name;
        Layout layout;
        std::string body; // the lines after the header
        int field;
        const char* expected;
    };
    const Case cases[] = {
        {"thousands separators", Layout::Classic, "металла:\t1.250.000\tкристалла:\t604.321\r\n", 10, "1250000"},
        {"the second label of a line", Layout::Classic, "металла:\t1.250.000\tкристалла:\t604.321\r\n", 11, "604321"},
        {"a label twice gives both runs joined", Layout::Classic, "Линкор\t12\tЛинкор\t7\r\n", 19, "127"},
        {"an absent label gives 0", Layout::Classic, "Линкор\t12\r\n", 18, "0"},
        {"lower-case label is another word", Layout::Classic, "Линейный крейсер\t4\r\n", 18, "0"},
        {"label with a digit run of nothing", Layout::Classic, "Верфь\r\n", 48, "0"},
        {"heading revealed but empty", Layout::Classic, "Флоты\r\nОборона\r\n", 74, "1"},
        {"heading absent", Layout::Classic, "металла:\t5\r\n", 75, "0"},
        {"lines ending in LF alone", Layout::Classic, "Флоты\nЛинкор\t2\n", 74, "1"},
        {"a missile is read but not costed", Layout::Classic, "Межпланетная ракета\t10\r\n", 37, "10"},
        {"the label \"Сила атаки\" gives way to the computed value", Layout::Classic, "Сила атаки\t5\r\nЛинкор\t2\r\n",
         56, "120000"},
        {"the label \"Сила обороны\" gives way to the computed value", Layout::Classic, "Сила обороны\t9\r\n", 57, "0"},
        {"redesign metal", Layout::Redesign, "Металл: 1.500.000 Кристалл:  800\r\n", 10, "1500000"},
        {"classic pattern on a redesign line", Layout::Classic, "Металл: 1.500.000 Кристалл:  800\r\n", 10, "0"},
        {"redesign crystal after two white-space characters", Layout::Redesign, "Кристалл: \u00a0800\r\n", 11, "800"},
        {"redesign crystal after one white-space character", Layout::Redesign, "Кристалл:\t800\r\n", 11, "0"},
        {"redesign energy at a line end of LF alone", Layout::Redesign, "Энергия:\t\t5.000\n", 13, "5000"},
        {"redesign number needs white space behind it", Layout::Redesign, "Дейтерий:\t300%\r\n", 12, "0"},
        {"redesign light fighter needs white space before", Layout::Redesign, "Лёгкий истребитель:150\r\n", 16, "0"},
        {"redesign light fighter", Layout::Redesign, "Лёгкий истребитель\t150\tТяжёлый истребитель\t7\r\n", 16, "150"},
        {"redesign heavy fighter", Layout::Redesign, "Лёгкий истребитель\t150\tТяжёлый истребитель\t7\r\n", 17, "7"},
        {"redesign shares the later rows", Layout::Redesign, "Линкор\t2\r\n", 19, "2"},
    };
    const std::string classicHeader = "Сырьё на Колония [1:2:3] (Игрок 'Вася') на 10-28 14:03:21\r\n";
    const std::string redesignHeader = "Сырьё на Колония [1:2:3] (Игрок 'Вася') 10-28 14:03:21\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& header = c.layout == Layout::Classic ? classicHeader : redesignHeader;
        const ParseResult r = parseReports(c.layout, header + c.body + kEnd, "1", {}, kNow);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.batch.count, 1);
        EXPECT_EQ(r.batch.records[0].at(c.field), c.expected);
    }
}

TEST(ReportParser, ParseLogOfOneReport)
{
    const std::string body = "металла:\t1.250.000\tкристалла:\t2\r\nФлоты\r\nЛинкор\t2\r\nСила атаки\t77\r\n";
    const ParseResult classic =
        ParsDoclad("Сырьё на Колония [1:234:5] (Игрок 'Вася') на 10-28 14:03:21\r\n" + body + kEnd, "3", {}, kNow);
    ASSERT_TRUE(classic.ok);
    // The log keeps the value read for "Сила атаки"; the record holds the computed one.
    EXPECT_EQ(classic.log, "3 Вселенная\n\rКолония 1 234 5 Вася --\rСырье 1250000 2 0 0\rФлот 0 0 0 0 0 2" + zeros(8) +
                               "\rОборона 0" + zeros(9) + "\rПостройки 0" + zeros(17) + " 77 0\rИсследования 0" +
                               zeros(15) + "\r 1 0 0 0");
    EXPECT_EQ(classic.batch.records[0][Field::AssaultPower], "120000");

    const ParseResult redesign = NewPaesDoclad(
        "Сырьё на Колония [1:234:5] (Игрок 'Вася') 10-28 14:03:21\r\nМеталл:\t1.250.000\tЛинкор\t2\r\n" + kEnd, "3",
        {{"фарм", "Вася"}}, kNow);
    ASSERT_TRUE(redesign.ok);
    EXPECT_EQ(redesign.log, "3 Новая Вселенная\n\rКолония 1 234 5 Вася фарм 10.28.2026 14:03:21\rСырье 1250000 0 0 0"
                            "\rФлоты 0 0 0 0 0 2" +
                                zeros(8) + "\rОборона 0" + zeros(9) + "\rПостройки 0" + zeros(19) + "\rИсследования 0" +
                                zeros(15) + "\r 0 0 0 0");
}

std::string smallReport(std::string_view planet, std::string_view galaxy)
{
    return "Сырьё на " + std::string(planet) + " [" + std::string(galaxy) +
           ":2:3] (Игрок 'Вася') на 10-28 14:03:21\r\n" + "металла:\t" + std::string(galaxy) + "\r\n" + kEnd;
}

TEST(ReportParser, CountsAndCutsReportsByTheirMarkers)
{
    struct Case
    {
        const char* name;
        std::string text;
        int count;
        bool ok;
        std::vector<std::string> planets; // field 9 of each record, "" for a record left empty
    };
    const std::string notice = "01-02 08:15:44\tКосмическое наблюдение\tШпионаж\r\nЧужой флот с планеты Застава "
                               "[9:95:3] был обнаружен вблизи от планеты Родина [9:90:4]. Шанс на защиту от "
                               "шпионажа: 55 %\r\n";
    const Case cases[] = {
        {"empty text", "", 0, true, {}},
        {"\"Сырье на \" with е is no start marker",
         "Сырье на Колония [1:2:3] (Игрок 'Вася') на 10-28 1:2:3\r\n" + kEnd,
         0,
         true,
         {}},
        {"two reports in text order",
         smallReport("Первая", "1") + smallReport("Вторая", "2"),
         2,
         true,
         {"Первая", "Вторая"}},
        {"a spy notice between reports is no report",
         smallReport("Первая", "1") + notice + smallReport("Вторая", "2"),
         2,
         true,
         {"Первая", "Вторая"}},
        {"the tail of a report before the first one is skipped",
         "Лёгкий лазер\t2\r\n" + kEnd + smallReport("Первая", "1"),
         1,
         true,
         {"Первая"}},
        {"the last report cut off",
         smallReport("Первая", "1") + "Сырьё на Вторая [2:2:3] (Игрок 'Вася')\r\n",
         2,
         false,
         {"Первая", ""}},
        {"a start marker inside a line starts no report",
         "01-02 09:31:07\tКомандование флотом\tРазведданные с Сырьё на складе [1:2:3]\r\n" +
             smallReport("Сырьё на складе", "1") + smallReport("Сырьё на Сырьё на ", "2"),
         2,
         true,
         {"Сырьё на складе", "Сырьё на Сырьё на"}},
        {"LF line ends",
         "Сообщения\nСырьё на Сырьё на складе [1:2:3] (Игрок 'Вася') на 10-28 14:03:21\nметалла: 5\n" + kEnd,
         1,
         true,
         {"Сырьё на складе"}},
        // A page with no start marker at a line start counts every start marker, as a text on one line does.
        {"every start marker inside a line",
         "x " + smallReport("Первая", "1") + "y " + smallReport("Вторая", "2"),
         2,
         true,
         {"Первая", "Вторая"}},
        {"a report without its end takes the next one's end",
         "Сырьё на Первая [1:2:3] (Игрок 'Вася') на 10-28 "
         "1:2:3\r\n" +
             smallReport("Вторая", "2"),
         2,
         false,
         {"Первая", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult r = ParsDoclad(c.text, "4", {}, kNow);
        EXPECT_EQ(r.ok, c.ok);
        ASSERT_EQ(r.batch.count, c.count);
        ASSERT_EQ(r.batch.records.size(), c.planets.size());
        for (std::size_t i = 0; i < c.planets.size(); ++i) {
            EXPECT_EQ(r.batch.records[i][Field::PlanetName], c.planets[i]) << i;
            EXPECT_EQ(r.batch.records[i][Field::Uni], "4") << i; // set before the report is cut
        }
        if (c.count == 0) {
            EXPECT_EQ(r.log, "4 Вселенная");
        }
    }
}

TEST(ReportParser, ATextOnOneLineCountsEveryStartMarker)
{
    const ParseResult r =
        ParsDoclad("Сырьё на Сырьё на складе [1:2:3] (Игрок 'Вася') на 10-28 14:03:21", "4", {}, kNow);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.batch.count, 2);
}

TEST(ReportParser, ParsingTheParseLogFindsNoReports)
{
    const ParseResult first = ParsDoclad(smallReport("Первая", "1") + smallReport("Вторая", "2"), "1", {}, kNow);
    ASSERT_EQ(first.batch.count, 2);
    const ParseResult again = ParsDoclad(first.log, "1", {}, kNow);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.batch.count, 0);
    EXPECT_EQ(again.log, "1 Вселенная");
}

TEST(ReportParser, FailureKeepsWhatWasReadUpToIt)
{
    struct Case
    {
        const char* name;
        std::string broken;                           // the header of the second of three reports
        std::string log;                              // what the second report added to the log
        std::vector<std::pair<int, const char*>> set; // fields of the failing record that hold a value
    };
    const Case cases[] = {
        {"no bracket", "Сырьё на База (Игрок 'Вася') на 10-28 14:03:21\r\n", "", {{78, "2"}}},
        {"no apostrophes",
         "Сырьё на База [7:8:9] (Игрок Вася) на 10-28 14:03:21\r\n",
         "\n\rБаза 7 8 9",
         {{78, "2"}, {9, "База"}, {1, "7"}, {2, "8"}, {3, "9"}}},
        // The cut for the system runs on to the colon of the time; then no "]" is left for the position.
        {"one colon in the coordinates",
         "Сырьё на База [7:8] (Игрок 'Вася') на 10-28 14:03:21\r\n",
         "\n\rБаза 7 8] (Игрок 'Вася') на 10-28 14",
         {{78, "2"}, {9, "База"}, {1, "7"}, {2, "8] (Игрок 'Вася') на 10-28 14"}}},
        {"no dash in the date",
         "Сырьё на База [7:8:9] (Игрок 'Вася') на 10.28 14:03:21\r\n",
         "\n\rБаза 7 8 9 Вася --",
         {{78, "2"}, {9, "База"}, {1, "7"}, {2, "8"}, {3, "9"}, {6, "Вася"}, {4, "0"}, {7, "--"}, {8, "--"}}},
        {"no line end behind the time",
         "Сырьё на База [7:8:9] (Игрок 'Вася') на 10-28 14:03:21 ",
         "\n\rБаза 7 8 9 Вася --",
         {{78, "2"}, {9, "База"}, {1, "7"}, {2, "8"}, {3, "9"}, {6, "Вася"}, {4, "0"}, {7, "--"}, {8, "--"}}},
    };
    const ParseResult good = ParsDoclad(smallReport("Первая", "1"), "2", {}, kNow);
    ASSERT_TRUE(good.ok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult r =
            ParsDoclad(smallReport("Первая", "1") + c.broken + kEnd + smallReport("Третья", "3"), "2", {}, kNow);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.tooMany);
        ASSERT_EQ(r.batch.count, 3);
        ASSERT_EQ(r.batch.records.size(), 3u);
        EXPECT_EQ(r.batch.records[0], good.batch.records[0]);
        ReportRecord expected;
        for (const auto& [field, value] : c.set)
            expected.at(field) = value;
        EXPECT_EQ(test::dumpRecord(r.batch.records[1]), test::dumpRecord(expected));
        EXPECT_EQ(r.batch.records[2], ReportRecord{});
        EXPECT_EQ(r.log, good.log + c.log);
    }
}

TEST(ReportParser, CoordinatesThatAreNotSixteenBitWholeNumbersFailInBothLayouts)
{
    // A stored coordinate beyond 16 bits would follow the report into every distance query of the universe.
    const char* const coordinates[] = {
        "9223372036854775807:1:1",
        "1:4611686018427387904:1",
        "9:40000:12",
        "1:2:32768",
        "-32769:1:1",
        "a :b: c",
        "1:2.5:3",
        "1:2:",
        "1: :3",
    };
    for (const Layout layout : {Layout::Classic, Layout::Redesign}) {
        const std::string dateLead = layout == Layout::Classic ? "на " : "";
        for (const char* c : coordinates) {
            SCOPED_TRACE(c);
            const std::string page = "Сырьё на База [" + std::string(c) + "] (Игрок 'Вася') " + dateLead +
                                     "10-28 14:03:21\r\nметалла:\t1\r\n" + kEnd;
            const ParseResult r = parseReports(layout, page, "2", {}, kNow);
            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.tooMany);
            ASSERT_EQ(r.batch.count, 1);
            EXPECT_EQ(r.batch.records[0][Field::nic], ""); // nothing behind the coordinates was read
        }
    }
}

// The archive holds every number in 64 bits: a report with a larger one fails here, not when it is stored.
TEST(ReportParser, ANumberBeyondSixtyFourBitsFailsItsReportInBothLayouts)
{
    struct Case
    {
        const char* name;
        Layout layout;
        std::string body;
        int field;
        const char* caption;
    };
    const Case cases[] = {
        {"classic metal", Layout::Classic, "металла:\t9.999.999.999.999.999.999\r\n", 10, "Металл"},
        {"redesign metal", Layout::Redesign, "Металл:\t9.999.999.999.999.999.999\t\r\n", 10, "Металл"},
        {"one past the largest", Layout::Classic, "кристалла:\t9223372036854775808\r\n", 11, "Кристалл"},
        {"a ship", Layout::Redesign, "Линкор\t99999999999999999999\r\n", 19, "Линкор"},
        {"a label twice joins its runs beyond the range", Layout::Classic, "Верфь\t9999999999\tВерфь\t9999999999\r\n",
         48, "Верфь"},
        {"the last field read", Layout::Classic, "Экспедиционная технология\t18446744073709551616\r\n", 73,
         "Исслед. технология"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dateLead = c.layout == Layout::Classic ? "на " : "";
        auto report = [&](const std::string& planet, int system, const std::string& body) {
            return "Сырьё на " + planet + " [1:" + std::to_string(system) + ":3] (Игрок 'Вася') " + dateLead +
                   "10-28 14:03:21\r\n" + body + kEnd;
        };
        const ParseResult good = parseReports(c.layout, report("Первая", 1, "Линкор\t5\r\n"), "2", {}, kNow);
        ASSERT_TRUE(good.ok);
        const ParseResult r = parseReports(c.layout,
                                           report("Первая", 1, "Линкор\t5\r\n") + report("Вторая", 2, c.body) +
                                               report("Третья", 3, "Линкор\t5\r\n"),
                                           "2", {}, kNow);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.tooMany);
        ASSERT_EQ(r.batch.records.size(), 3u);
        EXPECT_EQ(r.batch.records[0], good.batch.records[0]);
        EXPECT_EQ(r.batch.records[1][Field::PlanetName], "Вторая");
        EXPECT_EQ(r.batch.records[1][Field::HasResearch], ""); // not read through
        EXPECT_EQ(r.batch.records[2], ReportRecord{});
        const std::string line = "\rДоклад 2: число вне допустимого диапазона в поле «" + std::string(c.caption) + "».";
        ASSERT_GE(r.log.size(), line.size());
        EXPECT_EQ(r.log.substr(r.log.size() - line.size()), line) << r.log;
        EXPECT_EQ(r.log.find("Третья"), std::string::npos);
    }

    // Up to the largest 64-bit number, however many zeros stand in front, a number is read.
    for (const Layout layout : {Layout::Classic, Layout::Redesign}) {
        const std::string dateLead = layout == Layout::Classic ? "на " : "";
        const ParseResult r = parseReports(layout,
                                           "Сырьё на База [1:2:3] (Игрок 'Вася') " + dateLead +
                                               "10-28 14:03:21\r\nЛинкор\t9.223.372.036.854.775.807\r\n"
                                               "Верфь\t000000000000000000000000012\r\n" +
                                               kEnd,
                                           "2", {}, kNow);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.batch.records[0][Field::Battleship], "9223372036854775807");
        EXPECT_EQ(r.batch.records[0][Field::Shipyard], "000000000000000000000000012");
    }
}

// Only the start markers at the start of a line count towards the 32,767 reports a page may hold.
TEST(ReportParser, ThePageLimitCountsTheReportsNotTheMarkerWords)
{
    // Each report below a subject line that names the planet "Сырьё на складе": 65,534 start markers in all.
    const std::string report = "01-02 09:31:07\tКомандование флотом\tРазведданные с Сырьё на складе [1:2:3]\r\n"
                               "Сырьё на Сырьё на складе [1:2:3] (Игрок 'Вася') на 10-28 14:03:21\r\n" +
                               kEnd;
    std::string page;
    page.reserve(report.size() * 32768);
    for (int i = 0; i < 32767; ++i)
        page += report;
    ParseResult r = ParsDoclad(page, "1", {}, kNow);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.tooMany);
    ASSERT_EQ(r.batch.count, 32767);
    EXPECT_EQ(r.batch.records.back()[Field::PlanetName], "Сырьё на складе");

    page += "Сырьё на \r\n";
    r = ParsDoclad(page, "1", {}, kNow);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.tooMany);
    EXPECT_EQ(r.batch.count, 0);
    EXPECT_EQ(r.log, "");
}

TEST(ReportParser, MoreThan32767ReportsFailBeforeAnythingChanges)
{
    std::string text;
    for (int i = 0; i < 32768; ++i)
        text += "Сырьё на ";
    const ParseResult r = ParsDoclad(text, "1", {}, kNow);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.tooMany);
    EXPECT_EQ(r.batch.count, 0);
    EXPECT_TRUE(r.batch.records.empty());
    EXPECT_EQ(r.log, "");
}

TEST(ReportParser, MarkOfThePlayer)
{
    const MarkList marks = {{"фарм", "Вася"}, {"враг", "Вася"}, {"друг", "вася"}};
    struct Case
    {
        const char* nick;
        const char* mark;
    };
    const Case cases[] = {{"Вася", "фарм"}, {"вася", "друг"}, {"ВАСЯ", "--"}, {"Петя", "--"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick);
        const ParseResult r =
            ParsDoclad("Сырьё на База [1:2:3] (Игрок '" + std::string(c.nick) + "') на 10-28 14:03:21\r\n" + kEnd, "1",
                       marks, kNow);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.batch.records[0][Field::metka], c.mark);
    }
}

TEST(ReportParser, ReportWithoutFleetAndDefence)
{
    const ParseResult r = ParsDoclad(smallReport("База", "1"), "1", {}, kNow);
    ASSERT_TRUE(r.ok);
    const ReportRecord& rec = r.batch.records[0];
    for (int field = 14; field <= 37; ++field)
        EXPECT_EQ(rec.at(field), "0") << field;
    EXPECT_EQ(rec[Field::AssaultPower], "0");
    EXPECT_EQ(rec[Field::DefencePower], "0");
    EXPECT_EQ(rec[Field::HasFleet], "0");
    EXPECT_EQ(rec[Field::HasDefence], "0");
}

} // namespace
} // namespace talvir::intake
