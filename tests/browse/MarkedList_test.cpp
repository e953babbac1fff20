// SPDX-License-Identifier: GPL-3.0-or-later
// The marked list: adding, taking back, the limit of 51, deleting with rows moving up, the origin texts and
// the marked table's own longest texts.
#include "browse/MarkedList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvir::browse {
namespace {

// A result of `count` rows; row r has ID r + 1, planet name "П<r+1>" and nickname `nickname`.
ResultSet result(int count, const std::string& nickname = "Игрок")
{
    ResultSet rows;
    for (int r = 0; r < count; ++r) {
        rows.beginRow();
        for (int j = 0; j < ResultSet::kFieldCount; ++j) {
            if (j == 0)
                rows.appendField(std::to_string(r + 1));
            else if (j == 6)
                rows.appendField(nickname);
            else if (j == 9)
                rows.appendField("П" + std::to_string(r + 1));
            else if (j == 78)
                rows.appendField(std::to_string(1000 + r));
            else
                rows.appendField("0");
        }
        rows.endRow();
    }
    return rows;
}

std::vector<int> numbers(const MarkedList& list)
{
    std::vector<int> out;
    for (const auto& e : list.entries())
        out.push_back(e.number);
    return out;
}

std::vector<std::string> ids(const MarkedList& list)
{
    std::vector<std::string> out;
    for (const auto& e : list.entries())
        out.push_back(e.row[0]);
    return out;
}

TEST(MarkedList, AddCopiesTheRowWithItsOriginAndLightsTheSlot)
{
    const ResultSet rows = result(5);
    MarkedList list;
    EXPECT_EQ(list.highlightedSlot(), MarkedList::kNoSlot);
    EXPECT_EQ(list.press(2, rows, 3, "[1:100:5] Родина"), MarkPress::Added);
    ASSERT_EQ(list.count(), 1u);
    const MarkedEntry& e = list.entries()[0];
    EXPECT_EQ(e.row, rows.copyRow(3));
    EXPECT_EQ(e.row[9], "П4");
    EXPECT_EQ(e.row[78], "1003");
    EXPECT_EQ(e.origin, "От [1:100:5] Родина");
    EXPECT_EQ(e.number, 1);
    EXPECT_EQ(list.highlightedSlot(), 2);

    // A second add moves the light to its own slot; the origin is the planet chosen at that moment.
    EXPECT_EQ(list.press(0, rows, 0, "[2:50:7] Колония"), MarkPress::Added);
    EXPECT_EQ(list.highlightedSlot(), 0);
    EXPECT_EQ(list.entries()[1].origin, "От [2:50:7] Колония");
    EXPECT_EQ(list.entries()[0].origin, "От [1:100:5] Родина");
    EXPECT_EQ(numbers(list), std::vector<int>({1, 2}));
}

// Sequences of presses and deletes, with the numbers, the IDs and the lit slot they leave.
TEST(MarkedList, PressesAndDeletes)
{
    struct Step
    {
        char op; // 'p': press slot a showing row b; 'd': delete entry a
        int a;
        int b;
        MarkPress expected = MarkPress::Added;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> numbers;
        std::vector<std::string> ids;
        int lit;
    };
    using P = MarkPress;
    const Case cases[] = {
        {"press twice takes back", {{'p', 1, 1}, {'p', 1, 1, P::TakenBack}}, {}, {}, MarkedList::kNoSlot},
        {"take back only the last",
         {{'p', 0, 0}, {'p', 1, 1}, {'p', 1, 1, P::TakenBack}},
         {1},
         {"1"},
         MarkedList::kNoSlot},
        {"after taking back the slot adds again", {{'p', 1, 1}, {'p', 1, 1, P::TakenBack}, {'p', 1, 1}}, {1}, {"2"}, 1},
        // Only the lit slot takes back: a press on an earlier marked slot adds its row a second time.
        {"an earlier slot adds again", {{'p', 0, 0}, {'p', 1, 1}, {'p', 0, 0}}, {1, 2, 3}, {"1", "2", "1"}, 0},
        {"delete entry 0 of three",
         {{'p', 0, 0}, {'p', 1, 1}, {'p', 2, 2}, {'d', 0, 0}},
         {2, 3},
         {"2", "3"},
         MarkedList::kNoSlot},
        {"delete the middle one",
         {{'p', 0, 0}, {'p', 1, 1}, {'p', 2, 2}, {'d', 1, 0}},
         {1, 3},
         {"1", "3"},
         MarkedList::kNoSlot},
        // After a delete the lit slot is out, so its next press adds instead of taking back.
        {"press after delete adds", {{'p', 0, 0}, {'p', 1, 1}, {'d', 0, 0}, {'p', 1, 1}}, {2, 2}, {"2", "2"}, 1},
        {"delete the only entry", {{'p', 4, 4}, {'d', 0, 0}}, {}, {}, MarkedList::kNoSlot},
        {"a slot without a row", {{'p', 3, 7, P::NoRow}}, {}, {}, MarkedList::kNoSlot},
    };
    const ResultSet rows = result(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedList list;
        for (const Step& s : c.steps) {
            if (s.op == 'p')
                EXPECT_EQ(list.press(s.a, rows, static_cast<std::size_t>(s.b), "[1:1:1] А"), s.expected);
            else
                EXPECT_TRUE(list.remove(static_cast<std::size_t>(s.a)));
        }
        EXPECT_EQ(numbers(list), c.numbers);
        EXPECT_EQ(ids(list), c.ids);
        EXPECT_EQ(list.highlightedSlot(), c.lit);
    }
}

TEST(MarkedList, FiftyOneEntriesThenTheLimit)
{
    const ResultSet rows = result(60);
    MarkedList list;
    for (int i = 0; i < 51; ++i)
        ASSERT_EQ(list.press(i % 51, rows, static_cast<std::size_t>(i), "[1:1:1] А"), MarkPress::Added) << i;
    EXPECT_EQ(list.count(), 51u);
    EXPECT_EQ(list.entries().back().number, 51);
    EXPECT_EQ(list.highlightedSlot(), 50);

    // A 52nd press on an unlit slot changes nothing, the light included.
    EXPECT_EQ(list.press(3, rows, 55, "[1:1:1] А"), MarkPress::LimitReached);
    EXPECT_EQ(list.count(), 51u);
    EXPECT_EQ(list.entries().back().row[0], "51");
    EXPECT_EQ(list.highlightedSlot(), 50);

    // The lit slot still takes its entry back, and then there is room again.
    EXPECT_EQ(list.press(50, rows, 50, "[1:1:1] А"), MarkPress::TakenBack);
    EXPECT_EQ(list.count(), 50u);
    EXPECT_EQ(list.press(3, rows, 55, "[1:1:1] А"), MarkPress::Added);
    EXPECT_EQ(list.entries().back().number, 51);
    EXPECT_EQ(list.press(4, rows, 56, "[1:1:1] А"), MarkPress::LimitReached);
}

TEST(MarkedList, TextLengthsMergeFromEachResultAndResetWhenEmpty)
{
    const ResultSet longNames = result(3, "ОченьДлинныйНик"); // 15 characters
    const ResultSet shortNames = result(3, "Ян");
    MarkedList list;
    EXPECT_EQ(list.textLength(6), 0u);
    ASSERT_EQ(list.press(0, longNames, 0, "[1:1:1] А"), MarkPress::Added);
    EXPECT_EQ(list.textLength(6), 15u);
    EXPECT_EQ(list.textLength(9), 2u); // "П1".."П3"
    // A later result with shorter texts keeps the longer value.
    ASSERT_EQ(list.press(1, shortNames, 1, "[1:1:1] А"), MarkPress::Added);
    EXPECT_EQ(list.textLength(6), 15u);
    // Deleting one of two keeps it; the table becoming empty resets every column.
    ASSERT_TRUE(list.remove(0));
    EXPECT_EQ(list.textLength(6), 15u);
    ASSERT_TRUE(list.remove(0));
    EXPECT_EQ(list.textLength(6), 0u);
    EXPECT_EQ(list.textLength(9), 0u);
    // Taking back the last entry resets them as well.
    ASSERT_EQ(list.press(0, longNames, 0, "[1:1:1] А"), MarkPress::Added);
    ASSERT_EQ(list.press(0, longNames, 0, "[1:1:1] А"), MarkPress::TakenBack);
    EXPECT_EQ(list.textLength(6), 0u);
    // Columns outside 0..69 have no value.
    EXPECT_EQ(list.textLength(70), 0u);
    EXPECT_EQ(list.textLength(-1), 0u);
}

TEST(MarkedList, DeletingANonexistentEntryChangesNothing)
{
    const ResultSet rows = result(2);
    MarkedList list;
    ASSERT_EQ(list.press(1, rows, 1, "[1:1:1] А"), MarkPress::Added);
    EXPECT_FALSE(list.remove(1));
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.highlightedSlot(), 1);
    list.clearHighlight();
    EXPECT_EQ(list.highlightedSlot(), MarkedList::kNoSlot);
    EXPECT_EQ(list.press(1, rows, 1, "[1:1:1] А"), MarkPress::Added); // the slot is no longer lit
    EXPECT_EQ(list.count(), 2u);
}

TEST(MarkedList, RestoredEntriesCarryOnAsBefore)
{
    const ResultSet rows = result(3, "ОченьДлинныйНик");
    MarkedList earlier;
    ASSERT_EQ(earlier.press(0, rows, 0, "[1:1:1] А"), MarkPress::Added);
    ASSERT_EQ(earlier.press(1, rows, 1, "[2:2:2] Б"), MarkPress::Added);
    ASSERT_EQ(earlier.press(2, rows, 2, "[1:1:1] А"), MarkPress::Added);
    ASSERT_TRUE(earlier.remove(0));

    MarkedList list;
    list.restore(earlier.entries());
    EXPECT_EQ(ids(list), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(numbers(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(list.entries()[0].origin, "От [2:2:2] Б");
    EXPECT_EQ(list.highlightedSlot(), MarkedList::kNoSlot);
    // The widths come from the entries themselves, in characters.
    EXPECT_EQ(list.textLength(6), 15u);
    EXPECT_EQ(list.textLength(9), 2u);
    // No slot is lit, so a press on slot 2 adds; the new entry's number is the count after it.
    ASSERT_EQ(list.press(2, rows, 0, "[1:1:1] А"), MarkPress::Added);
    EXPECT_EQ(numbers(list), (std::vector<int>{2, 3, 3}));

    // More entries than the list holds: the first 51 stay.
    std::vector<MarkedEntry> many(60, list.entries()[0]);
    list.restore(many);
    EXPECT_EQ(list.count(), MarkedList::kCapacity);
    EXPECT_EQ(list.press(0, rows, 0, "[1:1:1] А"), MarkPress::LimitReached);
}

} // namespace
} // namespace talvir::browse
