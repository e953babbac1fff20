// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ColumnValues.h"

#include <gtest/gtest.h>

using namespace talvir::storage;

TEST(ColumnValues, TextsThatConvert)
{
    struct Case
    {
        const char* name;
        ColumnKind kind;
        std::string_view input;
        Value expected;
    };
    const Case cases[] = {
        {"digit run", ColumnKind::Integer, "1250000", std::int64_t{1250000}},
        {"zero", ColumnKind::Integer, "0", std::int64_t{0}},
        {"signs", ColumnKind::Integer, "-12", std::int64_t{-12}},
        {"plus", ColumnKind::Integer, "+12", std::int64_t{12}},
        {"largest 64-bit", ColumnKind::Integer, "9223372036854775807", std::int64_t{9223372036854775807}},
        {"beyond 32 bits", ColumnKind::Real, "10000000000", 1e10},
        {"fraction", ColumnKind::Real, "2.5", 2.5},
        {"month first", ColumnKind::Date, "10.28.2026 14:03:21", std::string("2026-10-28 14:03:21")},
        {"one-digit parts", ColumnKind::Date, "2.9.2024 4:05:06", std::string("2024-02-09 04:05:06")},
        {"leap day", ColumnKind::Date, "02.29.2024 00:00:00", std::string("2024-02-29 00:00:00")},
        {"database form", ColumnKind::Date, "2026-10-28 14:03:21", std::string("2026-10-28 14:03:21")},
        {"text as is", ColumnKind::Text, "О'Брайен ", std::string("О'Брайен ")},
        {"empty text", ColumnKind::Text, "", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = columnValue(c.kind, c.input);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
}

TEST(ColumnValues, TextsThatFailTheWrite)
{
    struct Case
    {
        const char* name;
        ColumnKind kind;
        std::string_view input;
    };
    const Case cases[] = {
        {"empty number", ColumnKind::Integer, ""},
        {"letters", ColumnKind::Integer, "abc"},
        {"trailing letters", ColumnKind::Integer, "12a"},
        {"blank inside", ColumnKind::Integer, "1 250"},
        {"thousands dots", ColumnKind::Integer, "1.250.000"},
        {"fraction in a whole column", ColumnKind::Integer, "2.5"},
        {"lone sign", ColumnKind::Integer, "-"},
        {"two signs", ColumnKind::Integer, "+-1"},
        {"beyond 64 bits", ColumnKind::Integer, "9223372036854775808"},
        {"long digit run", ColumnKind::Integer, "123456789012345678901234567890"},
        {"empty real", ColumnKind::Real, ""},
        {"exponent", ColumnKind::Real, "1e10"},
        {"empty date", ColumnKind::Date, ""},
        {"month 13", ColumnKind::Date, "13.45.2026 10:00:00"},
        {"no 30 February", ColumnKind::Date, "02.30.2026 10:00:00"},
        {"no 29 February", ColumnKind::Date, "02.29.2025 10:00:00"},
        {"hour 24", ColumnKind::Date, "10.28.2026 24:00:00"},
        {"no time", ColumnKind::Date, "10.28.2026"},
        {"two-digit year", ColumnKind::Date, "10.28.26 14:03:21"},
        {"trailing text", ColumnKind::Date, "10.28.2026 14:03:21 x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(columnValue(c.kind, c.input).has_value());
    }
}

TEST(ColumnValues, UniverseBoxesTakeTypedNumbers)
{
    EXPECT_EQ(typedWholeNumber(" 3 "), 3);
    EXPECT_EQ(typedWholeNumber("2.5"), 2);
    EXPECT_EQ(typedWholeNumber("3.5"), 4);
    EXPECT_EQ(typedWholeNumber("-1"), -1);
    EXPECT_EQ(typedWholeNumber(""), std::nullopt);
    EXPECT_EQ(typedWholeNumber("быстро"), std::nullopt);
}
