// SPDX-License-Identifier: GPL-3.0-or-later
// The choice tables of the report query: the lists' captions, the command-line names and the stored indexes.
#include "browse/QueryChoices.h"
#include "universe/Settings.h"

#include <gtest/gtest.h>
#include <string>

namespace talvir::browse {
namespace {

using Items = std::vector<std::string_view>;

TEST(QueryChoices, ListsInListOrder)
{
    EXPECT_EQ(listed<Selection>(), (Items{"Все", "По галактикам", "По системам", "По расстоянию"}));
    EXPECT_EQ(listed<TimeWindow>(), (Items{"Все", "Часы", "Минуты", "Дни", "Календарь"}));
    EXPECT_EQ(listed<FilterKind>(), (Items{"Нет", "Игроки", "Метки"}));
    EXPECT_EQ(listed<SortKey>(), (Items{"По расстоянию", "По времени", "По координатам", "По планетам", "По игрокам",
                                        "По Меткам", "По ресурсам", "По металлу", "По кристаллу", "По дейтерию",
                                        "По силе", "По флоту", "По обороне", "По добыче в час"}));
    EXPECT_EQ(listed<SortDirection>(), (Items{"По возрастанию", "По убыванию"}));
    // The two the command line alone gives.
    EXPECT_EQ(caption(FilterKind::Alliances), "Альянсы");
    EXPECT_EQ(caption(SortKey::Alliances), "По альянсам");
    EXPECT_EQ(listPosition(SortKey::Alliances), std::nullopt);
    EXPECT_EQ(listPosition(FilterKind::Alliances), std::nullopt);
}

TEST(QueryChoices, ListPositionsAndNothingChosen)
{
    for (const auto& c : kSortKeyChoices) {
        SCOPED_TRACE(std::string(c.caption));
        if (const auto position = listPosition(c.value)) {
            EXPECT_EQ(listAt<SortKey>(*position), c.value);
        }
    }
    EXPECT_EQ(listAt<SortKey>(13), SortKey::Profit);
    EXPECT_EQ(listAt<SortKey>(14), std::nullopt); // "По альянсам" is in no list
    EXPECT_EQ(listAt<SortKey>(-1), std::nullopt); // a list with nothing chosen
    EXPECT_EQ(listAt<FilterKind>(3), std::nullopt);
    EXPECT_EQ(caption(std::optional<SortDirection>{}), "");
}

TEST(QueryChoices, CommandLineNames)
{
    struct Case
    {
        const char* name;
        std::optional<SortKey> key;
    };
    const Case cases[] = {
        {"distance", SortKey::Distance},   {"time", SortKey::Time},
        {"coordinates", SortKey::Coords},  {"planets", SortKey::Planets},
        {"players", SortKey::Players},     {"marks", SortKey::Marks},
        {"resources", SortKey::Resources}, {"metal", SortKey::Metal},
        {"crystal", SortKey::Crystal},     {"deuterium", SortKey::Deuterium},
        {"power", SortKey::Power},         {"fleet", SortKey::Fleet},
        {"defence", SortKey::Defence},     {"alliances", SortKey::Alliances},
        {"profit", SortKey::Profit},       {"loot", std::nullopt},
        {"Metal", std::nullopt},           {"По металлу", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromCliName<SortKey>(c.name), c.key);
        if (c.key) {
            EXPECT_EQ(cliName(*c.key), c.name);
        }
    }
    EXPECT_EQ(fromCliName<Selection>("galaxies"), Selection::Galaxies);
    EXPECT_EQ(fromCliName<TimeWindow>("calendar"), TimeWindow::Calendar);
    EXPECT_EQ(fromCliName<FilterKind>("alliances"), FilterKind::Alliances);
    EXPECT_EQ(fromCliName<FilterKind>("all"), std::nullopt);
    EXPECT_EQ(fromCliName<SortDirection>("descending"), SortDirection::Descending);
    EXPECT_EQ(fromCliName<SortDirection>("down"), std::nullopt);
}

TEST(QueryChoices, StoredIndexes)
{
    EXPECT_EQ(fromStoredIndex<TimeWindow>(4), TimeWindow::Calendar);
    EXPECT_EQ(fromStoredIndex<Selection>(3), Selection::Distance);
    EXPECT_EQ(fromStoredIndex<SortKey>(5), SortKey::Marks);
    EXPECT_EQ(fromStoredIndex<SortKey>(13), SortKey::Profit);
    EXPECT_EQ(fromStoredIndex<SortDirection>(1), SortDirection::Descending);
    for (const int outside : {-1, 14, 99})
        EXPECT_EQ(fromStoredIndex<SortKey>(outside), std::nullopt);
    EXPECT_EQ(fromStoredIndex<TimeWindow>(5), std::nullopt);
    EXPECT_EQ(choiceOf(SortKey::Alliances).storedIndex, std::nullopt);
    EXPECT_EQ(choiceOf(FilterKind::Players).storedIndex, std::nullopt); // the defaults hold no filter
    EXPECT_EQ(storedCount<TimeWindow>(), universe::kTimeModeCount);
    EXPECT_EQ(storedCount<Selection>(), universe::kSelectionModeCount);
    EXPECT_EQ(storedCount<SortKey>(), universe::kSortKeyCount);
    EXPECT_EQ(storedCount<SortDirection>(), universe::kSortDirectionCount);
}

TEST(QueryChoices, DefaultsPanelIsWordedDifferentlyButIndexForIndex)
{
    EXPECT_EQ(caption(*fromStoredIndex<TimeWindow>(4)), "Календарь");
    EXPECT_EQ(universe::kTimeOptions[4], "Календать");
    EXPECT_EQ(caption(*fromStoredIndex<SortKey>(5)), "По Меткам");
    EXPECT_EQ(universe::kSortOptions[5], "По меткам");
    EXPECT_EQ(caption(*fromStoredIndex<SortKey>(9)), "По дейтерию");
    EXPECT_EQ(universe::kSortOptions[9], "По деитерию");
    EXPECT_EQ(caption(*fromStoredIndex<SortKey>(10)), "По силе");
    EXPECT_EQ(universe::kSortOptions[10], "По силе (флот + оборона)");
    EXPECT_EQ(caption(*fromStoredIndex<SortKey>(12)), "По обороне");
    EXPECT_EQ(universe::kSortOptions[12], "По обороне");
}

} // namespace
} // namespace talvir::browse
