// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The choices of a report query as values: the selection, the time window, the filter, the sort key and the
// direction. One table per choice holds, for each value, the caption of the reports tab's list, the name
// talvir-cli takes and the index the stored report defaults keep (none for what they cannot hold). The table
// fills the lists, writes the description and reads the command line and the stored defaults; everything
// that decides on a choice switches on its value.
//
//   caption(SortKey::Marks) == "По Меткам",  cliName(SortKey::Marks) == "marks"
//   fromCliName<SortKey>("profit") == SortKey::Profit,  fromCliName<SortKey>("loot") == nullopt
//   fromStoredIndex<TimeWindow>(4) == TimeWindow::Calendar,  fromStoredIndex<TimeWindow>(7) == nullopt
//   listed<FilterKind>() == {"Нет", "Игроки", "Метки"}   // "Альянсы" only from the command line
//   listAt<SortKey>(13) == SortKey::Profit,  listAt<SortKey>(-1) == nullopt   // a list with nothing chosen
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace talvir::browse {

enum class Selection { All, Galaxies, Systems, Distance };     // "Выборка 1"
enum class TimeWindow { All, Hours, Minutes, Days, Calendar }; // "За последние"
enum class FilterKind { None, Players, Marks, Alliances };     // "Выборка 2"
enum class SortDirection { Ascending, Descending };            // "Сортировка по", second list
enum class SortKey {                                           // "Сортировка по", first list
    Distance,
    Time,
    Coords,
    Planets,
    Players,
    Marks,
    Resources,
    Metal,
    Crystal,
    Deuterium,
    Power,
    Fleet,
    Defence,
    Profit,    // the fourteen of the list, in list order
    Alliances, // the builder and --sort alliances know it; the list does not offer it
};

template <class E> struct Choice
{
    E value;
    std::string_view caption;       // the list's item, also the description's word
    std::string_view cliName;       // talvir-cli's option value
    std::optional<int> storedIndex; // in the stored report defaults; none: they cannot hold it
    bool listed = true;             // offered by the list (in table order)
};

inline constexpr std::array<Choice<Selection>, 4> kSelectionChoices{{
    {Selection::All, "Все", "all", 0},
    {Selection::Galaxies, "По галактикам", "galaxies", 1},
    {Selection::Systems, "По системам", "systems", 2},
    {Selection::Distance, "По расстоянию", "distance", 3},
}};

inline constexpr std::array<Choice<TimeWindow>, 5> kTimeWindowChoices{{
    {TimeWindow::All, "Все", "all", 0},
    {TimeWindow::Hours, "Часы", "hours", 1},
    {TimeWindow::Minutes, "Минуты", "minutes", 2},
    {TimeWindow::Days, "Дни", "days", 3},
    {TimeWindow::Calendar, "Календарь", "calendar", 4},
}};

inline constexpr std::array<Choice<FilterKind>, 4> kFilterChoices{{
    {FilterKind::None, "Нет", "none", std::nullopt},
    {FilterKind::Players, "Игроки", "players", std::nullopt},
    {FilterKind::Marks, "Метки", "marks", std::nullopt},
    {FilterKind::Alliances, "Альянсы", "alliances", std::nullopt, false},
}};

inline constexpr std::array<Choice<SortKey>, 15> kSortKeyChoices{{
    {SortKey::Distance, "По расстоянию", "distance", 0},
    {SortKey::Time, "По времени", "time", 1},
    {SortKey::Coords, "По координатам", "coordinates", 2},
    {SortKey::Planets, "По планетам", "planets", 3},
    {SortKey::Players, "По игрокам", "players", 4},
    {SortKey::Marks, "По Меткам", "marks", 5},
    {SortKey::Resources, "По ресурсам", "resources", 6},
    {SortKey::Metal, "По металлу", "metal", 7},
    {SortKey::Crystal, "По кристаллу", "crystal", 8},
    {SortKey::Deuterium, "По дейтерию", "deuterium", 9},
    {SortKey::Power, "По силе", "power", 10},
    {SortKey::Fleet, "По флоту", "fleet", 11},
    {SortKey::Defence, "По обороне", "defence", 12},
    {SortKey::Profit, "По добыче в час", "profit", 13}, // the loot per hour of a raid, after the thirteen
    {SortKey::Alliances, "По альянсам", "alliances", std::nullopt, false},
}};

inline constexpr std::array<Choice<SortDirection>, 2> kSortDirectionChoices{{
    {SortDirection::Ascending, "По возрастанию", "ascending", 0},
    {SortDirection::Descending, "По убыванию", "descending", 1},
}};

constexpr std::span<const Choice<Selection>> choices(Selection)
{
    return kSelectionChoices;
}
constexpr std::span<const Choice<TimeWindow>> choices(TimeWindow)
{
    return kTimeWindowChoices;
}
constexpr std::span<const Choice<FilterKind>> choices(FilterKind)
{
    return kFilterChoices;
}
constexpr std::span<const Choice<SortKey>> choices(SortKey)
{
    return kSortKeyChoices;
}
constexpr std::span<const Choice<SortDirection>> choices(SortDirection)
{
    return kSortDirectionChoices;
}

// The table of E.
template <class E> constexpr std::span<const Choice<E>> choicesOf()
{
    return choices(E{});
}

template <class E> constexpr const Choice<E>& choiceOf(E value)
{
    for (const Choice<E>& c : choicesOf<E>())
        if (c.value == value)
            return c;
    return choicesOf<E>().front(); // not reached: every value has its row
}

template <class E> constexpr std::string_view caption(E value)
{
    return choiceOf(value).caption;
}

// The caption of a choice, "" for none (a list with nothing chosen).
template <class E> constexpr std::string_view caption(std::optional<E> value)
{
    return value ? caption(*value) : std::string_view{};
}

template <class E> constexpr std::string_view cliName(E value)
{
    return choiceOf(value).cliName;
}

template <class E> constexpr std::optional<E> fromCliName(std::string_view name)
{
    for (const Choice<E>& c : choicesOf<E>())
        if (c.cliName == name)
            return c.value;
    return std::nullopt;
}

template <class E> constexpr std::optional<E> fromStoredIndex(int index)
{
    for (const Choice<E>& c : choicesOf<E>())
        if (c.storedIndex == index)
            return c.value;
    return std::nullopt;
}

// How many values the stored defaults can hold (indexes 0 .. count - 1).
template <class E> constexpr std::size_t storedCount()
{
    std::size_t count = 0;
    for (const Choice<E>& c : choicesOf<E>())
        count += c.storedIndex.has_value();
    return count;
}

// The list's items in list order.
template <class E> std::vector<std::string_view> listed()
{
    std::vector<std::string_view> items;
    for (const Choice<E>& c : choicesOf<E>())
        if (c.listed)
            items.push_back(c.caption);
    return items;
}

// The value at a list position; none for a position outside the list (-1: nothing chosen).
template <class E> constexpr std::optional<E> listAt(int position)
{
    int k = 0;
    for (const Choice<E>& c : choicesOf<E>())
        if (c.listed && k++ == position)
            return c.value;
    return std::nullopt;
}

// The list position of a value; none when the list does not offer it.
template <class E> constexpr std::optional<int> listPosition(E value)
{
    int k = 0;
    for (const Choice<E>& c : choicesOf<E>()) {
        if (c.value == value)
            return c.listed ? std::optional<int>(k) : std::nullopt;
        k += c.listed;
    }
    return std::nullopt;
}

} // namespace talvir::browse
