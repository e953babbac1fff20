// SPDX-License-Identifier: GPL-3.0-or-later
// The detail view of one report row: what the tab shows and what goes to the calculator.
#include "fleet/ReportDetail.h"
#include "support/ReportRow.h"

#include <gtest/gtest.h>
#include <string>

namespace talvir::fleet {
namespace {

RowCopy zeroRow()
{
    return test::reportRow();
}

const OwnPlanet kHome{"1", "100", "5", "Родина"};
const DriveLevels kDrives{"6", "4", "2"};

TEST(ReportDetail, HandsTheTargetOwnPlanetDrivesAndResourcesToTheCalculator)
{
    RowCopy row = zeroRow();
    row[10] = "368769779";
    row[11] = "20";
    row[12] = "0";
    const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1");

    CalculatorInputs expected;
    expected.ownGalaxy = "1";
    expected.ownSystem = "100";
    expected.ownPosition = "5";
    expected.targetGalaxy = "1";
    expected.targetSystem = "2";
    expected.targetPosition = "3";
    expected.combustion = "6";
    expected.impulse = "4";
    expected.hyperspace = "2";
    expected.metal = "368769779";
    expected.crystal = "20";
    expected.deuterium = "0"; // the calculator gets the field as it is, not the emptied cell
    EXPECT_EQ(d.inputs, expected);
    EXPECT_EQ(d.handover, (HandoverLines{"[1:100:5] Родина", "[1:2:3] Колония", "Икс"}));

    // Without an own planet the "От" side stays empty; the rest is the same.
    const ReportDetail none = fillReportDetail(row, std::nullopt, kDrives, "1");
    EXPECT_EQ(none.inputs.ownGalaxy, "");
    EXPECT_EQ(none.inputs.ownSystem, "");
    EXPECT_EQ(none.inputs.ownPosition, "");
    EXPECT_EQ(none.handover, (HandoverLines{"", "[1:2:3] Колония", "Икс"}));
    EXPECT_EQ(none.inputs.targetSystem, "2");
    EXPECT_EQ(none.general, d.general);
    EXPECT_EQ(none.simText, d.simText);
}

TEST(ReportDetail, GeneralDataCells)
{
    RowCopy row = zeroRow();
    row[8] = "ферма";
    row[56] = "10000000000";
    row[57] = "2.5";
    const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1");
    const std::array<std::string, 9> expected{
        "05.12.2009 10:11:12", "Планета", "[1:2:3]", "3650", "Колония", "Икс", "ферма", "10000000000", "2.5"};
    EXPECT_EQ(d.general, expected);

    struct Case
    {
        const char* moon;
        const char* type;
    };
    const Case types[] = {{"0", "Планета"}, {"False", "Планета"}, {"", "Планета"},
                          {"True", "Луна"}, {"1", "Луна"},        {"-1", "Луна"}};
    for (const Case& c : types) {
        SCOPED_TRACE(c.moon);
        row[4] = c.moon;
        EXPECT_EQ(fillReportDetail(row, kHome, kDrives, "1").general[1], c.type);
    }

    // A row that still holds the database's date form shows it as the list does; zero costs are empty cells.
    row = zeroRow();
    row[5] = "2026-06-15 11:30:00";
    const ReportDetail iso = fillReportDetail(row, kHome, kDrives, "1");
    EXPECT_EQ(iso.general[0], "15.06.2026 11:30:00");
    EXPECT_EQ(iso.general[7], "");
    EXPECT_EQ(iso.general[8], "");
}

TEST(ReportDetail, ValueCellsShowTheirFieldsAndZeroAsEmpty)
{
    RowCopy row = zeroRow();
    row[10] = "5";  // cell 7
    row[14] = "00"; // not exactly "0": shown as it is
    row[41] = "12";
    row[73] = "3"; // cell 70
    const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1");
    EXPECT_EQ(d.values.front(), "5");
    EXPECT_EQ(d.value(14), "00");
    EXPECT_EQ(d.value(41), "12");
    EXPECT_EQ(d.values.back(), "3");
    int empty = 0;
    for (const auto& cell : d.values)
        empty += cell.empty() ? 1 : 0;
    EXPECT_EQ(empty, 64 - 4);
}

TEST(ReportDetail, SectionFlagsShowOrHideTheFourFrames)
{
    struct Case
    {
        const char* flags[4];
        std::array<bool, 4> shown;
    };
    const Case cases[] = {
        {{"1", "1", "1", "1"}, {true, true, true, true}},
        {{"0", "1", "1", "1"}, {false, true, true, true}},
        {{"1", "0", "1", "0"}, {true, false, true, false}},
        {{"0", "0", "0", "0"}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        RowCopy row = zeroRow();
        for (int i = 0; i < 4; ++i)
            row[static_cast<std::size_t>(74 + i)] = c.flags[i];
        SCOPED_TRACE(row[74] + row[75] + row[76] + row[77]);
        EXPECT_EQ(fillReportDetail(row, kHome, kDrives, "1").sections, c.shown);
    }
}

TEST(ReportDetail, DebrisIsThirtyPercentOfMetalAndCrystalCost)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> counts;
        std::array<std::string, 3> fleet, defence;
    };
    const Case cases[] = {
        {"no fleet, no defence", {}, {"0", "0", "0"}, {"0", "0", "0"}},
        {"10 small transports", {{14, "10"}}, {"6000", "6000", "12000"}, {"0", "0", "0"}},
        {"solar satellites count, deuterium does not",
         {{27, "10"}, {18, "1"}},
         {"6000", "8100", "14100"},
         {"0", "0", "0"}},
        {"defence without missiles",
         {{28, "1"}, {35, "2"}, {36, "100"}, {37, "100"}},
         {"0", "0", "0"},
         {"30600", "30000", "60600"}},
        {"a trillion death stars keep every digit",
         {{26, "1000000000000"}},
         {"1500000000000000000", "1200000000000000000", "2700000000000000000"},
         {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCopy row = zeroRow();
        for (const auto& [f, count] : c.counts)
            row[static_cast<std::size_t>(f)] = count;
        const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1");
        EXPECT_EQ(d.debris[0], c.fleet);
        EXPECT_EQ(d.debris[1], c.defence);
    }
}

TEST(ReportDetail, ProductionPerMineAndUniverseSpeed)
{
    using Row = std::array<std::string, 3>;
    const Row none{};
    struct Case
    {
        const char* name;
        const char *metal, *crystal, *deuterium, *speed;
        Row metalRow, crystalRow, deuteriumRow;
    };
    const Case cases[] = {
        {"metal mine 10", "10", "0", "0", "1", {"798", "9576", "19152"}, none, none},
        {"deuterium 1 at speed 2", "0", "0", "1", "2", none, none, {"26", "312", "624"}},
        {"all three at speed 3",
         "1",
         "1",
         "1",
         "3",
         {"159", "1908", "3816"},
         {"96", "1152", "2304"},
         {"39", "468", "936"}},
        {"crystal mine 10", "0", "10", "0", "1", none, {"529", "6348", "12696"}, none},
        {"speed with blanks", "10", "0", "0", " 2 ", {"1596", "19152", "38304"}, none, none},
        {"speed 0", "10", "10", "10", "0", none, none, none},
        {"empty speed", "10", "10", "10", "", none, none, none},
        {"fractional speed", "10", "10", "10", "1.5", none, none, none},
        {"speed not a number", "10", "10", "10", "x", none, none, none},
        {"negative speed", "10", "10", "10", "-2", none, none, none},
        {"a level past what a double holds", "32767", "0", "0", "1", none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCopy row = zeroRow();
        row[41] = c.metal;
        row[42] = c.crystal;
        row[43] = c.deuterium;
        const ReportDetail d = fillReportDetail(row, kHome, kDrives, c.speed);
        EXPECT_EQ(d.production[0], c.metalRow);
        EXPECT_EQ(d.production[1], c.crystalRow);
        EXPECT_EQ(d.production[2], c.deuteriumRow);
    }
}

TEST(ReportDetail, SpeedAcceptedOnlyAsAWholeNumberOfOneOrMore)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {" 2 ", true},  {"2.0", true}, {"0", false},
                                                  {"", false}, {"1.5", false}, {"x", false},  {"-2", false}};
    for (const auto& [speed, accepted] : cases)
        EXPECT_EQ(fillReportDetail(zeroRow(), kHome, kDrives, speed).speedAccepted, accepted) << '"' << speed << '"';
}

TEST(ReportDetail, SimulatorTextOfTheWholeReport)
{
    RowCopy row = zeroRow();
    row[10] = "1000";
    row[14] = "10";
    row[39] = "4";
    row[56] = "40000";
    row[73] = "2";
    const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1");
    const std::string expected =
        "Сырье на Колония [1:2:3] (Игрок 'Икс ') на 05.12.2009 10:11:12\t"
        "\tметалла: 1000\tкристалла: \tдейтерия: \tэнергии: "
        "\tМалый транспорт 10\tБольшой транспорт \tЛёгкий истребитель. \tТяжёлый истребитель \tКрейсер "
        "\tЛинкор \tПереработчик \tШпионский зонд \tБомбардировщик. \tКолонизатор \tЛинейный крейсер "
        "\tУничтожитель \tЗвезда смерти \tСолнечный спутник "
        "\tРакетная установка \tЛёгкий лазер \tТяжёлый лазер \tПушка Гаусса \tИонное орудие "
        "\tПлазменное орудие \tМалый щитовой купол \tБольшой щитовой купол \tРакета-перехватчик "
        "\tМежпланетная ракета "
        "\tЛунная база \tСенсорная фаланга  4\tВорота \tРудник по добыче металла \tРудник по добыче кристалла "
        "\tСинтезатор дейтерия \tСолнечная электростанция \tТермоядерная электростанция \tФабрика роботов "
        "\tФабрика нанитов \tВерфь \tХранилище металла \tХранилище кристалла \tЁмкость для дейтерия "
        "\tИсследовательская лаборатория \tСклад альянса \tРакетная шахта \tТерраформер "
        "\tСила атаки 40000\tСила обороны "
        "\tШпионаж \tКомпьютерная технология \tОружейная технология \tЩитовая технология "
        "\tБроня космических кораблей \tЭнергетическая технология \tГиперпространственная технология "
        "\tРеактивный двигатель \tИмпульсный двигатель \tГиперпространственный двигатель \tЛазерная технология "
        "\tИонная технология \tПлазменная технология \tГравитационная технология "
        "\tМежгалактическая исследовательская сеть \tЭкспедиционная технология 2";
    EXPECT_EQ(d.simText, expected);
    EXPECT_EQ(BuildSimText(d), expected);
}

TEST(ReportDetail, NoFleetSection)
{
    // Field 74 "0": the frame is hidden, its cells empty, the debris fleet row 0, the simulator text keeps
    // its 64 items.
    RowCopy row = zeroRow();
    row[75] = "1";
    row[76] = "1";
    row[77] = "1";
    const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1");
    EXPECT_FALSE(d.sections[0]);
    EXPECT_TRUE(d.sections[1]);
    for (int f = 14; f <= 27; ++f)
        EXPECT_EQ(d.value(f), "") << f;
    EXPECT_EQ(d.debris[0], (std::array<std::string, 3>{"0", "0", "0"}));
    std::size_t tabs = 0;
    for (const char c : d.simText)
        tabs += c == '\t' ? 1 : 0;
    EXPECT_EQ(tabs, 1u + 64u);
    EXPECT_EQ(d.production[0], (std::array<std::string, 3>{})); // level 0: no 20 × S
}

// A report with resources and defence only, its fleet and buildings from older reports: those frames show the
// older values under a caption naming the report, the debris, the full fleet cost and the production count with
// them; the simulator text and the defence stay the report's own, and research known from none stays hidden.
TEST(ReportDetail, SectionsTheReportLacksFromOlderReports)
{
    RowCopy row = zeroRow(); // 05.12.2009 10:11:12
    row[30] = "4";           // four heavy lasers
    row[57] = "32000";
    row[75] = "1";
    RowCopy deep = zeroRow();
    deep[5] = "2009-12-04 18:03:00"; // as the archive holds it
    deep[14] = "10";                 // ten small transports
    deep[56] = "40000";
    deep[30] = "99"; // the older defence never replaces the report's own
    deep[41] = "10"; // metal mine
    deep[74] = "1";
    deep[75] = "1";
    deep[76] = "1";
    const ReportDetail own = fillReportDetail(row, kHome, kDrives, "1");
    const ReportDetail d = fillReportDetail(row, kHome, kDrives, "1", {&deep, &deep, &deep, nullptr});

    EXPECT_EQ(d.sections, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(d.value(14), "10");
    EXPECT_EQ(d.value(30), "4");
    EXPECT_EQ(d.value(41), "10");
    EXPECT_EQ(d.general[7], "40000"); // "Полная стоимость флота"
    EXPECT_EQ(d.general[8], "32000");
    EXPECT_EQ(d.debris[0], (std::array<std::string, 3>{"6000", "6000", "12000"}));
    EXPECT_EQ(d.production[0], (std::array<std::string, 3>{"798", "9576", "19152"}));
    EXPECT_EQ(d.simText, own.simText);
    const std::string captions[] = {"Флот (доклад от 04.12.2009 18:03:00)", "Оборона",
                                    "Постройки (доклад от 04.12.2009 18:03:00)", "Исследования"};
    for (std::size_t s = 0; s < 4; ++s)
        EXPECT_EQ(sectionCaption(s, d), captions[s]) << s;
    // Without older reports the fill is the plain one.
    EXPECT_EQ(fillReportDetail(row, kHome, kDrives, "1", {}), own);
    EXPECT_EQ(sectionCaption(0, own), "Флот");
}

} // namespace
} // namespace talvir::fleet
