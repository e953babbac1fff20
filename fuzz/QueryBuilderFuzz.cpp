// libFuzzer target: the report query of the reports tab built from any texts in its filter controls, twice
// in a row (the second build starts from the first one's state, as the window does). The first five bytes
// choose the five lists' items (a byte past a list's end gives a text the list does not hold), the sixth
// the own planet's index and the seventh the hour offset; the rest, cut at NUL bytes, gives the texts of
// the amount boxes Text4 and Text5, the filter value and the own planet's list text.
// The builder must not crash or trip a sanitizer, and the statement must bind exactly one value per "?".
//
//   input "\x03\x04\x00\x00\x01\x00\x00" "40000\0" "1/1/26 18:30\0" "\0" "[1:150:7] Родина"
//     -> "По расстоянию", "Календарь", "Нет", "По времени", "По убыванию", planet 0, offset 0
#include "browse/QueryBuilder.h"
#include "universe/Settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace talvir;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <class List> std::string item(const List& list, std::uint8_t byte)
{
    return byte < list.size() ? std::string(list[byte]) : "Альянсы";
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
    browse::QueryControls c;
    c.selectionMode = item(universe::kSelectionModes, data[0]);
    c.timeMode = item(universe::kTimeModes, data[1]);
    c.filterKind = item(universe::kFilterKinds, data[2]);
    c.sortKey = item(universe::kSortKeys, data[3]);
    c.sortDirection = item(universe::kSortDirections, data[4]);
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
