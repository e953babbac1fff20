// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the two stored settings as plain values: the report defaults (four list indexes and two
// amounts that preset the reports tab) and the hour offset between the server's clock and the user's.
//
// The indexes point into the lists of the reports tab; the report-defaults panel words some options
// differently ("Календать", "По меткам"), so only the index links the two. A stored index outside its list
// falls back to the first item; a save whose time amount is not a whole 16-bit number, or whose selection
// value (a distance) is not a whole 32-bit one, is refused, so the stored row always reads back at the next start.
//
//   defaultsFromRow({.timeUnit = 7, .timeAmount = 1, .selectionMode = 3, .selectionValue = 20001, .sortKey = 1})
//       == ReportDefaults{0, "1", 3, "20001", 1, 0}
//   rowFromDefaults({0, "2.5", 3, "20001", 1, 1}, 0) == nullopt
//   serverTime(08.10.2026 12:00:00, -2) == 08.10.2026 10:00:00
#include "common/DateTime.h"
#include "storage/SettingsStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvir::universe {

// How many items of the reports tab's lists the stored indexes can name (the lists themselves, with their
// stored indexes, are the query's choice tables in browse/QueryChoices.h).
inline constexpr std::size_t kTimeModeCount = 5;      // "Все" .. "Календарь"
inline constexpr std::size_t kSelectionModeCount = 4; // "Все" .. "По расстоянию"
inline constexpr std::size_t kSortKeyCount = 14;      // "По расстоянию" .. "По добыче в час"
inline constexpr std::size_t kSortDirectionCount = 2; // "По возрастанию", "По убыванию"

// The option buttons of the report-defaults panel, index for index with the stored indexes.
inline constexpr std::array<std::string_view, kTimeModeCount> kTimeOptions{"Все", "Часы", "Минуты", "Дни", "Календать"};
inline constexpr std::array<std::string_view, kSelectionModeCount> kSelectionOptions{"Все", "По галактикам",
                                                                                     "По системам", "По расстоянию"};
inline constexpr std::array<std::string_view, kSortKeyCount> kSortOptions{"По расстоянию",
                                                                          "По времени",
                                                                          "По координатам",
                                                                          "По планетам",
                                                                          "По игрокам",
                                                                          "По меткам",
                                                                          "По ресурсам",
                                                                          "По металлу",
                                                                          "По кристаллу",
                                                                          "По деитерию",
                                                                          "По силе (флот + оборона)",
                                                                          "По флоту",
                                                                          "По обороне",
                                                                          "По добыче в час"};
inline constexpr std::array<std::string_view, kSortDirectionCount> kDirectionOptions{"По возрастанию", "По убыванию"};

struct ReportDefaults
{
    int timeIndex = 0;          // TimeUnit: stored index of the time window
    std::string timeAmount;     // TimeAmount, as the amount box holds it
    int selectionIndex = 0;     // SelectionMode: stored index of the selection
    std::string selectionValue; // SelectionValue, as the value box holds it
    int sortIndex = 0;          // SortKey: stored index of the sort key
    int directionIndex = 0;     // SortDirection: stored index of the direction
    bool operator==(const ReportDefaults&) const = default;
};

// `index` when it lies in a list of `count` items, else 0 (the first item).
int indexOrFirst(int index, std::size_t count);

// The defaults a stored row stands for: indexes brought into their lists, amounts as plain decimal text.
ReportDefaults defaultsFromRow(const storage::SettingsRow& row);

// The row to store for `defaults` (with `hourOffset` at position 7); nullopt when the time amount is not a
// whole number in -32768..32767, the selection value (a distance) not one in 32 bits, or an index lies
// outside its list.
std::optional<storage::SettingsRow> rowFromDefaults(const ReportDefaults& defaults, std::int16_t hourOffset);

// A whole number as typed, blanks around it allowed: " 12 " -> 12, "-5" -> -5; "2.5", "", "40000" -> nullopt.
std::optional<std::int16_t> parseWholeInt16(std::string_view text);

// What the hours box of the time-offset dialog holds. A number is taken to the nearest whole hour.
struct HourOffsetInput
{
    enum class Kind { NotANumber, OutOfRange, Hours } kind = Kind::NotANumber;
    std::int16_t hours = 0; // when kind == Hours
};
HourOffsetInput readHourOffset(std::string_view text);

// The server's clock for the local time and an offset in hours (server minus local).
DateTime serverTime(const DateTime& local, std::int16_t hourOffset);

} // namespace talvir::universe
