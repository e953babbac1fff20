// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ListFormat.h"

#include <gtest/gtest.h>

namespace talvir::browse {
namespace {

TEST(ListFormat, CompactNumber)
{
    struct Case
    {
        const char* name;
        std::string_view input;
        std::string_view expected;
    };
    const Case cases[] = {
        {"nine digits", "368769779", "3 + [8]"},
        {"four digits", "1000", "1 + [3]"},
        {"three digits stay", "999", "999"},
        {"zero stays", "0", "0"},
        {"empty stays", "", ""},
        {"fifteen digits", "123456789012345", "1 + [14]"},
        // A long digit run counts its digits; an exponent text shows its exponent.
        {"sixteen digits", "1234567890123456", "1 + [15]"},
        {"twenty digits", "10000000000000000000", "1 + [19]"},
        {"exponent text", "1,23456789012346E+15", "1 + [15]"},
        {"sixteen characters of exponent text", "1,2345678901E+20", "1 + [20]"},
        // A minus sign is a character like any other: the text is shortened as it stands.
        {"negative", "-1234", "- + [4]"},
        {"negative short", "-12", "-12"},
        // Characters, not bytes: three Cyrillic letters stay, four are shortened after the first letter.
        {"three letters", "абв", "абв"},
        {"four letters", "абвг", "а + [3]"},
        {"sixteen letters", "абвгдежзийклмноп", "а + [15]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compactNumber(c.input), c.expected);
    }
}

TEST(ListFormat, GroupedNumber)
{
    struct Case
    {
        const char* name;
        std::string_view input;
        std::string_view expected;
    };
    const Case cases[] = {
        {"six digits", "245117", "245\u202F117"},
        {"four digits", "1000", "1\u202F000"},
        {"seven digits", "1234567", "1\u202F234\u202F567"},
        {"three digits stay", "999", "999"},
        {"zero", "0", "0"},
        {"negative", "-1234", "-1\u202F234"},
        {"a sign alone stays", "-", "-"},
        {"empty stays", "", ""},
        {"no figure stays", "--", "--"},
        {"the unknown mark stays", "?", "?"},
        {"exponent text stays", "1,23456789012346E+15", "1,23456789012346E+15"},
        {"twenty digits", "10000000000000000000", "10\u202F000\u202F000\u202F000\u202F000\u202F000\u202F000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groupedNumber(c.input), c.expected);
    }
}

TEST(ListFormat, MoonMark)
{
    EXPECT_EQ(moonMark("True"), "Луна");
    for (const char* other : {"False", "0", "1", "true", "TRUE", "", "True "}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(moonMark(other), "");
    }
}

TEST(ListFormat, ColumnWidth)
{
    struct Case
    {
        std::size_t length;
        int twips;
    };
    const Case cases[] = {{0, 800}, {5, 800}, {7, 800}, {8, 800}, {9, 900}, {12, 1200}, {40, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(columnWidthTwips(c.length), c.twips);
    }
    EXPECT_GT(columnWidthTwips(std::size_t{1} << 40), 0); // no overflow into a negative width
}

} // namespace
} // namespace talvir::browse
