// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/TextSearch.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace talvir::intake {
namespace {

TEST(TextSearchTest, FindsWhatFindFindsFromEveryPlace)
{
    // Texts made of the markers' own pieces, so near misses (the second and last byte right, the rest not)
    // fall at every offset of a sixteen-byte block, near the end of the text and across block edges.
    const std::string markers[] = {"Сырьё на ", "Шанс на защиту от шпионажа:", "ab", "x"};
    const std::string pieces[] = {
        "Сырьё на ", "Сырьё", " на ", "Шанс на защиту", " от шпионажа:",      "Ш", "ы", "a", "b", "ab",
        "x",         " ",     ":",    "\r\n",           "защиту от шпионажа:"};
    std::mt19937 random(7);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        for (int k = 0; k < count; ++k)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        for (const std::string& marker : markers)
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                const std::size_t expected = std::string_view(text).find(marker, from);
                ASSERT_EQ(findText(text, marker, from), expected) << "'" << text << "' '" << marker << "' " << from;
                found += expected != std::string_view::npos ? 1 : 0;
            }
    }
    EXPECT_GT(found, 1000);
    EXPECT_EQ(findText("abc", "", 1), 1u);
    EXPECT_EQ(findText("abc", "", 4), std::string_view::npos);
}

} // namespace
} // namespace talvir::intake
