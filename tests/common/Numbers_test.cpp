// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Distance.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>
#include <limits>

namespace talvir {
namespace {

TEST(Numbers, RoundHalfEven)
{
    struct Case
    {
        double in;
        double out;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                          {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(roundHalfEven(c.in), c.out);
    }
}

TEST(Numbers, ParseInt16)
{
    struct Case
    {
        const char* in;
        std::optional<std::int16_t> out;
    };
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"-7", -7},
        {"+7", 7},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {".5", 0},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"32768", std::nullopt},
        {"32767.5", std::nullopt},
        {"-32769", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"1 2", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(parseInt16(c.in), c.out);
    }
}

TEST(Numbers, ParseFieldDecimal)
{
    // A field of a tab takes a comma or a point before the fraction, one of them at most.
    struct Case
    {
        const char* in;
        std::optional<double> out;
    };
    const Case cases[] = {
        {"2,5", 2.5},
        {"2.5", 2.5},
        {" -0,25 ", -0.25},
        {",5", 0.5},
        {"7", 7},
        {"2,5,1", std::nullopt},
        {"2,5.1", std::nullopt},
        {",", std::nullopt},
        {"1 000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(parseFieldDecimal(c.in), c.out);
    }
}

TEST(Numbers, ParseInt32)
{
    // The same reading as parseInt16, in the 32-bit range (a distance reaches 160000).
    struct Case
    {
        const char* in;
        std::optional<std::int32_t> out;
    };
    const Case cases[] = {
        {"40000", 40000},
        {" 160000 ", 160000},
        {"-7", -7},
        {"2.5", 2},
        {"40000.5", 40000},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483647.4", 2147483647},
        {"2147483648", std::nullopt},
        {"2147483647.5", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(parseInt32(c.in), c.out);
    }
}

TEST(Numbers, FormatNumber)
{
    EXPECT_EQ(formatNumber(10000000000.0), "10000000000");
    EXPECT_EQ(formatNumber(0.0), "0");
    EXPECT_EQ(formatNumber(-4.0), "-4");
    EXPECT_EQ(formatNumber(2.5), "2.5");
    EXPECT_EQ(formatNumber(1.25e-3), "0.00125");
}

TEST(Distance, TheGamesDistanceUpAndDownAlike)
{
    // A step down is as far as the same step up: only the size of the difference counts.
    struct Case
    {
        int g, s, p, G, S, P;
        std::int64_t expected;
    };
    const Case cases[] = {
        {1, 100, 5, 1, 100, 5, 5},    {1, 100, 5, 1, 90, 5, 3650},   {1, 499, 15, 3, 1, 1, 40000},
        {1, 100, 5, 1, 101, 5, 2795}, {1, 100, 5, 1, 99, 5, 2795},   {1, 100, 5, 1, 70, 5, 5550},
        {1, 100, 5, 1, 100, 6, 1005}, {1, 100, 5, 1, 100, 4, 1005},  {3, 1, 1, 1, 1, 1, 40000},
        {1, 100, 5, 1, 110, 5, 3650}, {1, 100, 5, 1, 100, 12, 1035}, {2, 10, 3, 5, 400, 9, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(reportDistance(c.g, c.s, c.p, c.G, c.S, c.P), c.expected);
    }
}

TEST(Distance, CoordinatesBeyondAnyRealOneGiveTheLargestDistance)
{
    // Another tool may have stored any 64-bit coordinate; the distance stops at the largest number instead of
    // overflowing, whichever end the own planet or the report planet sits at.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case
    {
        const char* name;
        std::int64_t g, s, p, G, S, P;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"largest galaxy", 1, 100, 5, kMax, 1, 1, kMax},
        {"smallest galaxy", 1, 100, 5, kMin, 1, 1, kMax},
        {"huge system", 1, 100, 5, 1, 4611686018427387904, 1, kMax},
        {"smallest system", 1, 100, 5, 1, kMin, 1, kMax},
        {"largest position", 1, 100, 5, 1, 100, kMax, kMax},
        {"smallest position", 1, 100, 5, 1, 100, kMin, kMax},
        {"system 40000", 1, 100, 5, 1, 40000, 12, 3793200},
        {"a galaxy step just within 64 bits", 1, 1, 1, 461168601842738, 1, 1, 461168601842737 * 20000},
        {"own planet at the other end", kMin, kMin, kMin, kMax, kMax, kMax, kMax},
        {"same galaxy, systems at both ends", kMax, kMin, kMin, kMax, kMax, kMax, kMax},
        {"same system, positions at both ends", kMax, kMax, kMin, kMax, kMax, kMax, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportDistance(c.g, c.s, c.p, c.G, c.S, c.P), c.expected);
    }
}

} // namespace
} // namespace talvir
