// SPDX-License-Identifier: GPL-3.0-or-later
#include "universe/Settings.h"

#include "common/Numbers.h"

#include <cmath>

namespace talvir::universe {

int indexOrFirst(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : 0;
}

ReportDefaults defaultsFromRow(const storage::SettingsRow& row)
{
    ReportDefaults d;
    d.timeIndex = indexOrFirst(row.timeUnit, kTimeModeCount);
    d.timeAmount = std::to_string(row.timeAmount);
    d.selectionIndex = indexOrFirst(row.selectionMode, kSelectionModeCount);
    d.selectionValue = std::to_string(row.selectionValue);
    d.sortIndex = indexOrFirst(row.sortKey, kSortKeyCount);
    d.directionIndex = indexOrFirst(row.sortDirection, kSortDirectionCount);
    return d;
}

std::optional<storage::SettingsRow> rowFromDefaults(const ReportDefaults& defaults, std::int16_t hourOffset)
{
    auto inList = [](int index, std::size_t count) { return indexOrFirst(index, count) == index; };
    if (!inList(defaults.timeIndex, kTimeModeCount) || !inList(defaults.selectionIndex, kSelectionModeCount) ||
        !inList(defaults.sortIndex, kSortKeyCount) || !inList(defaults.directionIndex, kSortDirectionCount))
        return std::nullopt;
    const auto amount = parseWholeInt16(defaults.timeAmount);
    // The selection value is a distance and may reach 160000; the other amount keeps to 16 bits.
    const auto decimal = parseDecimal(defaults.selectionValue);
    const auto value = decimal && *decimal == std::floor(*decimal) ? parseInt32(defaults.selectionValue) : std::nullopt;
    if (!amount || !value)
        return std::nullopt;
    storage::SettingsRow row;
    row.timeUnit = static_cast<std::int16_t>(defaults.timeIndex);
    row.timeAmount = *amount;
    row.selectionMode = static_cast<std::int16_t>(defaults.selectionIndex);
    row.selectionValue = *value;
    row.sortKey = static_cast<std::int16_t>(defaults.sortIndex);
    row.sortDirection = static_cast<std::int16_t>(defaults.directionIndex);
    row.hourOffset = hourOffset;
    return row;
}

std::optional<std::int16_t> parseWholeInt16(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value || *value != std::floor(*value))
        return std::nullopt;
    return parseInt16(text);
}

HourOffsetInput readHourOffset(std::string_view text)
{
    if (!parseDecimal(text))
        return {HourOffsetInput::Kind::NotANumber, 0};
    const auto hours = parseInt16(text);
    if (!hours)
        return {HourOffsetInput::Kind::OutOfRange, 0};
    return {HourOffsetInput::Kind::Hours, *hours};
}

DateTime serverTime(const DateTime& local, std::int16_t hourOffset)
{
    return local.addSeconds(std::int64_t{hourOffset} * 3600);
}

} // namespace talvir::universe
