// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements on the settings row (table `Properties`), every value bound.
// Each function opens its own connection and releases it before it returns; the ones that change several
// rows run in one transaction, so a failure (storage::Error) leaves the tables as they were.
//
//   SettingsStore settings(path);  auto row = settings.read();     // nullopt when the table holds no row
#include <cstdint>
#include <filesystem>
#include <optional>

namespace talvir::storage {

// The settings row (table `Properties`, ID 1).
struct SettingsRow
{
    // SelectionValue is a distance (up to 160000 between planets), so it alone is a 32-bit number.
    std::int16_t timeUnit = 0, timeAmount = 0, selectionMode = 0;
    std::int32_t selectionValue = 0;
    std::int16_t sortKey = 0, sortDirection = 0, hourOffset = 0;
    bool operator==(const SettingsRow&) const = default;
};

class SettingsStore
{
  public:
    explicit SettingsStore(std::filesystem::path file) : m_file(std::move(file)) {}
    // The first row of Properties, read in column order; nullopt when there is none. Reading stops at the
    // first value that is NULL or does not fit its size (32 bits for SelectionValue, 16 for the rest): the
    // values before it are kept and the rest stay 0.
    std::optional<SettingsRow> read() const;
    // Positions 1..6 of the row ID = 1; false (nothing written) when there is no such row.
    bool writeDefaults(const SettingsRow& defaults) const;
    // Position 7 of the row ID = 1; false when there is no such row.
    bool writeHourOffset(std::int16_t hourOffset) const;

  private:
    std::filesystem::path m_file;
};

} // namespace talvir::storage
