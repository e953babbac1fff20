#include "common/Distance.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

namespace talvir {
namespace {

TEST(Numbers, RoundHalfEven)
{
    struct Case { double in; double out; };
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                          {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(roundHalfEven(c.in), c.out);
    }
}

TEST(Numbers, ParseInt16)
{
    struct Case { const char* in; std::optional<std::int16_t> out; };
    const Case cases[] = {
        {"12", 12}, {" 12 ", 12}, {"-7", -7}, {"+7", 7}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {".5", 0},
        {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767},
        {"32768", std::nullopt}, {"32767.5", std::nullopt}, {"-32769", std::nullopt}, {"", std::nullopt},
        {"  ", std::nullopt}, {"abc", std::nullopt}, {"1a", std::nullopt}, {"1 2", std::nullopt},
        {"1e3", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(parseInt16(c.in), c.out);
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

TEST(Distance, ReportListFormula)
{
    struct Case { int g, s, p, G, S, P; std::int64_t expected; };
    const Case cases[] = {
        {1, 100, 5, 1, 100, 5, 5},      {1, 100, 5, 1, 90, 5, 1750},   {1, 499, 15, 3, 1, 1, 40000},
        {1, 100, 5, 1, 101, 5, 2795},   {1, 100, 5, 1, 99, 5, 2605},   {1, 100, 5, 1, 70, 5, 150},
        {1, 100, 5, 1, 100, 6, 1005},   {1, 100, 5, 1, 100, 4, 995},   {3, 1, 1, 1, 1, 1, 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(reportDistance(c.g, c.s, c.p, c.G, c.S, c.P), c.expected);
    }
}

} // namespace
} // namespace talvir
