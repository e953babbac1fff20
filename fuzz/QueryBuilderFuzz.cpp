// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the report query of the reports tab built from any texts in its filter controls, twice
// in a row (the second build starts from the first one's state, as the window does). The first five bytes
// choose the five choices (any value of a choice table, the ones only the command line gives included; a byte
// past the table's end chooses nothing, as an empty list does), the sixth
// the own planet's index and the seventh the hour offset; the rest, cut at NUL bytes, gives the texts of
// the amount boxes Text4 and Text5, the filter value and the own planet's list text.
// The builder must not crash or trip a sanitizer, and the statement must bind exactly one value per "?".
//
//   input "\x03\x04\x00\x00\x01\x00\x00" "40000\0" "1/1/26 18:30\0" "\0" "[1:150:7] Родина"
//     -> Selection::Distance, TimeWindow::Calendar, FilterKind::None, SortKey::Distance,
//        SortDirection::Descending, planet 0, offset 0
#include "browse/QueryBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace talvir;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <class E> std::optional<E> item(std::uint8_t byte)
{
    const auto table = browse::choicesOf<E>();
    return byte < table.size() ? std::optional<E>(table[byte].value) : std::nullopt;
}

std::string_view nextText(std::string_view& rest)
{
    const std::size_t end = rest.find('\0');
    const std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return text;
}

void checkStatement(const browse::QueryState& state)
{
    const browse::Query q = browse::statement(state);
    require(static_cast<std::size_t>(std::count(q.sql.begin(), q.sql.end(), '?')) == q.bindings.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHead = 7;
    if (size < kHead)
        return 0;
    browse::QueryRequest c;
    c.selectionMode = item<browse::Selection>(data[0]);
    c.timeMode = item<browse::TimeWindow>(data[1]);
    c.filterKind = item<browse::FilterKind>(data[2]);
    c.sortKey = item<browse::SortKey>(data[3]);
    c.sortDirection = item<browse::SortDirection>(data[4]);
    c.ownPlanetIndex = static_cast<int>(data[5]) - 2; // -2..253: none, the two planets, and far past them
    std::string_view rest(reinterpret_cast<const char*>(data + kHead), size - kHead);
    c.selectionAmount = nextText(rest);
    c.timeAmount = nextText(rest);
    c.filterValue = nextText(rest);
    c.ownPlanetText = nextText(rest);

    browse::QueryContext context;
    context.ownPlanets = {{"1", "150", "7", "Родина"}, {"9", "499", "15", "Край"}};
    context.universe = "3";
    context.hourOffset = static_cast<std::int16_t>(static_cast<std::int8_t>(data[6]) * 256 + data[6]);
    context.now = DateTime{2026, 6, 15, 12, 0, 0};

    const browse::BuildResult first = browse::buildQuery(c, context, browse::QueryState{});
    checkStatement(first.state);
    if (first.selectionAmountText)
        c.selectionAmount = *first.selectionAmountText;
    if (first.timeAmountText)
        c.timeAmount = *first.timeAmountText;
    const browse::BuildResult second = browse::buildQuery(c, context, first.state);
    checkStatement(second.state);
    return 0;
}
