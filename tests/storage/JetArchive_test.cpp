// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of old archives in the Access (Jet) format. The .mdb fixtures in tests/data/jet were made by
// tests/data/jet/make-fixtures.py with a Jet 4 writer (see the script's head); the tests only read them.
// damaged-catalog.mdb is an input the fuzz target (fuzz/JetArchiveFuzz.cpp) found.
#include "storage/JetArchive.h"
#include "support/RecordDump.h"
#include "support/TempDatabase.h"

#include <fstream>
#include <gtest/gtest.h>

namespace talvir::storage {
namespace {

std::filesystem::path fixture(const char* name)
{
    return std::filesystem::path(TALVIR_TEST_DATA) / "jet" / name;
}

struct CellCase
{
    JetCell cell;
    JetTarget target;
    std::optional<Value> want;
};

TEST(JetCell, EveryKindConvertsIntoTheColumnsKindOrNot)
{
    using K = JetKind;
    using T = JetTarget;
    const auto i = [](std::int64_t v) { return std::optional<Value>(Value(v)); };
    const auto d = [](double v) { return std::optional<Value>(Value(v)); };
    const auto s = [](std::string v) { return std::optional<Value>(Value(std::move(v))); };
    const std::optional<Value> none;
    const CellCase cases[] = {
        // whole numbers from every number kind, from text, never from a fraction, a date or letters
        {{K::Long, false, "-120000"}, T::Whole, i(-120000)},
        {{K::Integer, false, "32767"}, T::Whole, i(32767)},
        {{K::Byte, false, "255"}, T::Whole, i(255)},
        {{K::Double, false, "", 1e10}, T::Whole, i(10000000000)},
        {{K::Single, false, "", 7.0}, T::Whole, i(7)},
        {{K::Currency, false, "", 70.0}, T::Whole, i(70)},
        {{K::Decimal, false, "12"}, T::Whole, i(12)},
        {{K::Text, false, " 45 "}, T::Whole, i(45)},
        {{K::Memo, false, "3,0"}, T::Whole, i(3)},
        {{K::Boolean, false, "1"}, T::Whole, i(1)},
        {{K::Double, false, "", 2.5}, T::Whole, none},
        {{K::Currency, false, "", 0.5}, T::Whole, none},
        {{K::Text, false, "12a"}, T::Whole, none},
        {{K::Text, false, "1e5"}, T::Whole, none},
        {{K::DateTime, false, "", 46000.0}, T::Whole, none},
        {{K::Long, true, ""}, T::Whole, none},
        {{K::Other, false, "x"}, T::Whole, none},
        {{K::Double, false, "", 1e300}, T::Whole, none},
        // fractions
        {{K::Double, false, "", 1.25}, T::Fraction, d(1.25)},
        {{K::Text, false, "2,5"}, T::Fraction, d(2.5)},
        {{K::Long, false, "7"}, T::Fraction, d(7.0)},
        {{K::Text, false, "два"}, T::Fraction, none},
        // flags: Boolean, any whole number (Access's True is -1), words
        {{K::Boolean, false, "1"}, T::Flag, i(1)},
        {{K::Boolean, false, "0"}, T::Flag, i(0)},
        {{K::Long, false, "-1"}, T::Flag, i(1)},
        {{K::Byte, false, "0"}, T::Flag, i(0)},
        {{K::Text, false, "True"}, T::Flag, i(1)},
        {{K::Text, false, "false"}, T::Flag, i(0)},
        {{K::Text, false, "Ложь"}, T::Flag, i(0)},
        {{K::Text, false, "да?"}, T::Flag, none},
        {{K::Double, false, "", 0.5}, T::Flag, none},
        // dates: Date/Time (days since 1899-12-30, the time as the fraction), text in the program's forms
        {{K::DateTime, false, "", 46148.5}, T::Date, s("2026-05-06 12:00:00")},
        {{K::DateTime, false, "", 0.0}, T::Date, s("1899-12-30 00:00:00")},
        {{K::DateTime, false, "", 46148.999999}, T::Date, s("2026-05-07 00:00:00")},
        {{K::Text, false, "10.28.2026 14:03:21"}, T::Date, s("2026-10-28 14:03:21")},
        {{K::Text, false, "2026-10-29 08:00:00"}, T::Date, s("2026-10-29 08:00:00")},
        {{K::Text, false, "13.45.2026 10:00:00"}, T::Date, none},
        {{K::DateTime, false, "", 1e9}, T::Date, none},
        {{K::Long, false, "46000"}, T::Date, none},
        // texts: as they are, numbers in plain digits; NULL is the empty text
        {{K::Text, false, "O'Brien"}, T::Text, s("O'Brien")},
        {{K::Memo, false, "Сырьё на складе"}, T::Text, s("Сырьё на складе")},
        {{K::Long, false, "12"}, T::Text, s("12")},
        {{K::Double, false, "", 0.1}, T::Text, s("0.1")},
        {{K::Double, false, "", 1e20}, T::Text, s("100000000000000000000")},
        {{K::Text, true, ""}, T::Text, s("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(jetCellText(c.cell) + " kind " + std::to_string(static_cast<int>(c.cell.kind)) + " target " +
                     std::to_string(static_cast<int>(c.target)));
        EXPECT_EQ(convertJetCell(c.cell, c.target), c.want);
    }
}

std::vector<std::vector<Value>> readAll(const JetArchive& archive, const std::string& table,
                                        const std::vector<JetColumn>& columns, std::vector<JetSkip>& skipped)
{
    std::vector<std::vector<Value>> rows;
    archive.readTable(
        table, columns, [&](const std::vector<Value>& row) { rows.push_back(row); }, skipped);
    return rows;
}

TEST(JetArchive, ReadsColumnsByNameWhateverTheirKindCaseAndOrder)
{
    using T = JetTarget;
    const std::vector<JetColumn> uni{{"uni", T::Whole},          {"Speed", T::Whole},           {"JetDrive", T::Whole},
                                     {"ImpulseDrive", T::Whole}, {"HyperspaceDrive", T::Whole}, {"NewDesign", T::Flag}};
    const std::vector<JetColumn> planet{{"PlanetName", T::Text},
                                        {"GalaxyID", T::Whole},
                                        {"SolarsystemID", T::Whole},
                                        {"date", T::Date},
                                        {"Moon", T::Flag},
                                        {"Deuterium", T::Whole},
                                        {"Energy", T::Whole},
                                        {"AssaultPower", T::Fraction},
                                        {"HasDefence", T::Flag},
                                        {"HasResearch", T::Flag},
                                        {"Uni", T::Whole}};
    std::vector<JetSkip> skipped;

    // Long, Boolean, Date/Time, Text
    const JetArchive full = JetArchive::open(fixture("full.mdb"));
    EXPECT_EQ(
        readAll(full, "uni", uni, skipped),
        (std::vector<std::vector<Value>>{
            {std::int64_t{3}, std::int64_t{1}, std::int64_t{6}, std::int64_t{4}, std::int64_t{2}, std::int64_t{0}},
            {std::int64_t{7}, std::int64_t{2}, std::int64_t{10}, std::int64_t{8}, std::int64_t{6}, std::int64_t{1}}}));
    const auto reports = readAll(full, "planet", planet, skipped);
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[2][0], Value(std::string("Сырьё на складе")));
    EXPECT_EQ(reports[2][4], Value(std::int64_t{1})); // a moon
    EXPECT_EQ(reports[3][0], Value(std::string("[1:2:3]")));
    EXPECT_EQ(reports[1][3], Value(std::string("2026-05-07 11:30:15")));
    std::vector<std::vector<Value>> nicks;
    EXPECT_EQ(readAll(full, "planet", {{"nic", T::Text}}, skipped)[2][0], Value(std::string("O'Brien")));

    // Double, Text, Integer, Byte, Single, Currency, Memo, flags as numbers and words, text dates; the
    // tables and columns named in other letter case, the columns of planet in reverse order
    const JetArchive kinds = JetArchive::open(fixture("kinds.mdb"));
    EXPECT_EQ(readAll(kinds, "uni", uni, skipped),
              (std::vector<std::vector<Value>>{{std::int64_t{5}, std::int64_t{2}, std::int64_t{11}, std::int64_t{9},
                                                std::int64_t{7}, std::int64_t{1}}}));
    const auto other = readAll(kinds, "planet", planet, skipped);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0],
              (std::vector<Value>{std::string("Луна 'Б'"), std::int64_t{2}, std::int64_t{45},
                                  std::string("2026-10-28 14:03:21"), std::int64_t{1}, std::int64_t{70},
                                  std::int64_t{-12}, 2.5, std::int64_t{1}, std::int64_t{1}, std::int64_t{5}}));
    EXPECT_EQ(other[1][3], Value(std::string("2026-10-29 08:00:00")));
    EXPECT_EQ(other[1][4], Value(std::int64_t{0}));
    EXPECT_EQ(other[1][8], Value(std::int64_t{0}));
    EXPECT_TRUE(skipped.empty());
}

TEST(JetArchive, ARowThatDoesNotConvertIsSkippedWithItsReason)
{
    const JetArchive old = JetArchive::open(fixture("bad-rows.mdb"));
    std::vector<JetSkip> skipped;
    const auto rows = readAll(old, "planet", {{"PlanetID", JetTarget::Whole}, {"Metal", JetTarget::Whole}}, skipped);
    EXPECT_EQ(rows, (std::vector<std::vector<Value>>{{std::int64_t{3}, std::int64_t{100}},
                                                     {std::int64_t{5}, std::int64_t{300}}}));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipReason(skipped[0]), "Таблица «planet», ID 2: значение «12a» в столбце «Metal» не подходит.");
    readAll(old, "uni", {{"Speed", JetTarget::Whole}}, skipped);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipReason(skipped[1]), "Таблица «uni», ID 2: значение «2.5» в столбце «Speed» не подходит.");
}

TEST(JetArchive, AFileItCannotReadIsAClearErrorAndStaysAsItWas)
{
    const std::string full = test::readTestData("jet/full.mdb");
    const std::string tenThousand = test::readTestData("jet/reports-10000.mdb");
    test::TempDatabase sqlite; // the program's own archive is no Jet file
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"missing table", test::readTestData("jet/missing-table.mdb"), "в нём нет таблицы «metka»"},
        {"cut within a page", test::readTestData("jet/truncated.mdb"), "обрезан"},
        {"cut at a page's end", tenThousand.substr(0, tenThousand.size() / 2 / 4096 * 4096), "прочитано строк"},
        {"empty", "", "файл пуст"},
        {"text", std::string(8192, 'x'), "не файл Access"},
        {"SQLite", sqlite.readRaw(), "не файл Access"},
        {"header only", full.substr(0, 4096), "не читается"},
        // found by the fuzz target: a usage map the library follows into nothing, which crashes it
        {"damaged catalog", test::readTestData("jet/damaged-catalog.mdb"), "файл повреждён"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDatabase dir(test::TempDatabase::Missing);
        const auto path = dir.directory() / "old.mdb";
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            const JetArchive old = JetArchive::open(path);
            std::vector<JetSkip> skipped;
            readAll(old, "planet", {{"Metal", JetTarget::Whole}}, skipped);
            readAll(old, "metka", {{"Nic", JetTarget::Text}}, skipped);
            ADD_FAILURE() << "read without an error";
        } catch (const JetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("old.mdb"), std::string::npos) << e.what();
        }
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
    }
}

TEST(JetArchive, AColumnTheTableLacksIsAnError)
{
    const JetArchive old = JetArchive::open(fixture("full.mdb"));
    std::vector<JetSkip> skipped;
    EXPECT_THROW(readAll(old, "uni", {{"uni", JetTarget::Whole}, {"Colour", JetTarget::Text}}, skipped), JetError);
}

TEST(JetArchive, ReadingLeavesTheFileByteForByte)
{
    const std::string before = test::readTestData("jet/reports-10000.mdb");
    const auto path = fixture("reports-10000.mdb");
    const auto modified = std::filesystem::last_write_time(path);
    {
        const JetArchive old = JetArchive::open(path);
        std::vector<JetSkip> skipped;
        std::int64_t rows = 0;
        old.readTable(
            "planet", {{"Metal", JetTarget::Whole}, {"nic", JetTarget::Text}},
            [&](const std::vector<Value>&) { ++rows; }, skipped);
        EXPECT_EQ(rows, 10000);
        EXPECT_EQ(old.rowCount("planet"), 10000);
    }
    EXPECT_EQ(test::readTestData("jet/reports-10000.mdb"), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), modified);
}

} // namespace
} // namespace talvir::storage
