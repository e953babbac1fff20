// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/Pager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::browse {
namespace {

// What the user sees after one press: the first and last row numbers, the rows in the slots, the buttons.
struct Shown
{
    std::string first, last;
    std::vector<std::int64_t> rows;
    bool previous = false, next = false;
};

// Drives the pager as the reports tab does: the button's step, render, then the page layout.
class Paging
{
  public:
    explicit Paging(std::int64_t pageSize) : m_pageSize(pageSize) { m_pager.layout(pageSize); }
    Shown run(std::int64_t count)
    {
        m_pager.run(count);
        return show();
    }
    Shown next()
    {
        m_pager.next();
        return show();
    }
    Shown previous()
    {
        m_pager.previous();
        return show();
    }
    const Pager& pager() const { return m_pager; }

  private:
    Shown show()
    {
        Shown s;
        s.rows = m_pager.render();
        m_pager.layout(m_pageSize);
        s.first = m_pager.firstShownText();
        s.last = m_pager.lastShownText();
        s.previous = m_pager.previousEnabled();
        s.next = m_pager.nextEnabled();
        return s;
    }
    Pager m_pager;
    std::int64_t m_pageSize;
};

void expectPage(const Shown& s, const char* first, const char* last, bool previous, bool next)
{
    EXPECT_EQ(s.first, first);
    EXPECT_EQ(s.last, last);
    EXPECT_EQ(s.previous, previous) << "Пред";
    EXPECT_EQ(s.next, next) << "След";
    // The slots hold consecutive rows from the first shown one.
    const auto from = std::stoll(first) - 1;
    ASSERT_EQ(static_cast<std::int64_t>(s.rows.size()), std::max<std::int64_t>(std::stoll(last) - from, 0));
    for (std::size_t i = 0; i < s.rows.size(); ++i)
        EXPECT_EQ(s.rows[i], from + static_cast<std::int64_t>(i));
}

TEST(Pager, PageSizeFromHeights)
{
    struct Case
    {
        int area, row;
        std::int64_t pageSize;
    };
    const Case cases[] = {
        {530, 10, 50},               // 53 rows - 3
        {600, 10, 50},               // 57 capped at 50
        {100, 10, 7},  {35, 10, 1},  // 3.5 -> 4 (halves to even)
        {45, 10, 1},                 // 4.5 -> 4
        {25, 10, -1},                // 2.5 -> 2
        {0, 10, -3},   {100, 0, -3}, // no row height: no room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + "/" + std::to_string(c.row));
        EXPECT_EQ(Pager::pageSizeFor(c.area, c.row), c.pageSize);
    }
}

TEST(Pager, NothingFound)
{
    Paging p(50);
    expectPage(p.run(0), "1", "0", false, false);
    EXPECT_EQ(p.pager().lastSlot(), -1);
}

TEST(Pager, FiftyOneRowsFitOnePage)
{
    Paging p(50);
    expectPage(p.run(51), "1", "51", false, false);
}

TEST(Pager, FiftyTwoRowsPageAndBack)
{
    Paging p(50);
    expectPage(p.run(52), "1", "51", false, true);
    expectPage(p.next(), "52", "52", true, false);
    expectPage(p.previous(), "1", "51", false, true);
}

TEST(Pager, HundredTwentyRows)
{
    Paging p(50);
    expectPage(p.run(120), "1", "51", false, true);
    expectPage(p.next(), "52", "102", true, true);
    expectPage(p.next(), "103", "120", true, false);
    expectPage(p.previous(), "52", "102", true, true);
    expectPage(p.previous(), "1", "51", false, true);
    // A new run starts on the first page again.
    p.next();
    expectPage(p.run(120), "1", "51", false, true);
}

TEST(Pager, PreviousEndsJustBeforeTheCurrentPage)
{
    // Page size 10 over 30 rows: 1-11, then "Пред" from the page starting at row 12 (index 11) goes to 1-11.
    Paging p(10);
    expectPage(p.run(30), "1", "11", false, true);
    expectPage(p.next(), "12", "22", true, true);
    expectPage(p.previous(), "1", "11", false, true);
}

TEST(Pager, PreviousAfterThePageSizeChanged)
{
    // The window is resized between two pages, so the current page no longer starts at a multiple of
    // PageSize + 1. "Пред" then ends just before the current page, or one row later when PageStart equals
    // PageSize, or starts at the first row when PageStart is below PageSize.
    struct Case
    {
        const char* name;
        std::int64_t firstPageSize, laterPageSize;
        const char* secondFirst; // first row of the page "След" shows
        const char *previousFirst, *previousLast;
    };
    const Case cases[] = {
        {"PageStart equals PageSize: one row later", 9, 10, "11", "1", "11"},
        {"PageStart below PageSize: from the first row", 5, 10, "7", "1", "6"},
        {"PageStart above PageSize: just before", 20, 10, "22", "11", "21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pager p;
        p.layout(c.firstPageSize);
        p.run(100);
        p.render();
        p.layout(c.laterPageSize);
        p.next();
        p.render();
        p.layout(c.laterPageSize);
        EXPECT_EQ(p.firstShownText(), c.secondFirst);
        p.previous();
        const std::vector<std::int64_t> rows = p.render();
        p.layout(c.laterPageSize);
        EXPECT_EQ(p.firstShownText(), c.previousFirst);
        EXPECT_EQ(p.lastShownText(), c.previousLast);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), std::stoll(c.previousFirst) - 1);
        EXPECT_EQ(rows.back(), std::stoll(c.previousLast) - 1);
        EXPECT_EQ(p.previousEnabled(), rows.front() > 0);
        EXPECT_TRUE(p.nextEnabled());
    }
}

TEST(Pager, SmallPageSizes)
{
    Paging zero(0); // one row per page
    expectPage(zero.run(3), "1", "1", false, true);
    expectPage(zero.next(), "2", "2", true, true);
    expectPage(zero.next(), "3", "3", true, false);
    expectPage(zero.previous(), "2", "2", true, true);

    Paging negative(-1); // a page shows no row, and paging never runs past the rows
    expectPage(negative.run(3), "1", "0", false, true);
    expectPage(negative.next(), "1", "0", true, true); // "След" always enables "Пред"
    Shown s = negative.previous();
    EXPECT_TRUE(s.rows.empty());
    EXPECT_LE(negative.pager().nextRow(), 3);
}

TEST(Pager, PagesPast32767Rows)
{
    Paging p(50);
    Shown s = p.run(40000);
    int pages = 1;
    std::vector<std::string> firsts{s.first};
    while (s.next) {
        const std::int64_t lastBefore = std::stoll(s.last);
        s = p.next();
        ++pages;
        ASSERT_EQ(std::stoll(s.first), lastBefore + 1);
        firsts.push_back(s.first);
    }
    EXPECT_EQ(pages, 785); // 784 full pages of 51 rows and 16 rows left
    EXPECT_EQ(s.first, "39985");
    EXPECT_EQ(s.last, "40000");
    // Back over the 16-bit boundary: pages 644 and 643 (the one holding row 32768) reappear unchanged.
    for (int i = 0; i < 784 - 643; ++i)
        s = p.previous();
    expectPage(s, "32794", "32844", true, true);
    EXPECT_EQ(firsts[642], "32743");
    expectPage(p.previous(), "32743", "32793", true, true);
}

} // namespace
} // namespace talvir::browse
