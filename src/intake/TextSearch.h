// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding a marker ("Сырьё на ", "Шанс на защиту от шпионажа:") in a long page.
//
//   findText("ab Сырьё на x", "Сырьё на ", 0) == 3;   findText("abc", "bc", 2) == npos
#include <cstddef>
#include <string_view>

namespace talvir::intake {

// Where `what` first begins at or behind `from` in `text`; npos when nowhere (and when `from` lies beyond
// the text). Gives what text.find(what, from) gives, faster for a marker of a few letters.
std::size_t findText(std::string_view text, std::string_view what, std::size_t from);

} // namespace talvir::intake
