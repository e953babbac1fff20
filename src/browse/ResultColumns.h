// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns in which a result leaves the program: talvir-cli query prints them, "Файл" > "Экспорт
// списка…" writes them and Ctrl+C on the report list and the marked list copies them. They live in this
// one list, so a column added here reaches all three. Values are full (no compact form): a column shows a
// field of the row as it stands, or a text worked out from the row's fields.
//
//   resultColumns()[0].header == "ID";  resultColumns()[1].field == 78   (the distance)
//   RowFields row(page.rows, 0);        columnText(resultColumns()[5], row) == "Колония"
//   RowFields copy(entry.row);          the same columns from a marked entry's full copy
#include "browse/RaidFigures.h"
#include "browse/ResultSet.h"
#include "common/RowCopy.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvir::browse {

struct FilledSections; // OlderSections.h

// The 79 texts of one row (0 ID, 1..77 the record fields, 78 the distance), from a page of loaded rows, from
// a full copy or from the texts a streaming reader holds; it only points at them.
class RowFields
{
  public:
    // `loot`: the row's "Добыча", "Б. тр.", "Добыча/ч" as full numbers (none: those columns stay empty).
    // `filled`: the sections the row lacks, from older reports (none: those stay unknown).
    RowFields(const ResultSet& rows, std::size_t row, const LootCells* loot = nullptr,
              const FilledSections* filled = nullptr)
        : m_rows(&rows), m_row(row), m_loot(loot), m_filled(filled)
    {
    }
    explicit RowFields(const RowCopy& copy, const LootCells* loot = nullptr, const FilledSections* filled = nullptr)
        : m_copy(&copy), m_loot(loot), m_filled(filled)
    {
    }
    explicit RowFields(const std::array<std::string_view, kRowFieldCount>& views, const LootCells* loot = nullptr,
                       const FilledSections* filled = nullptr)
        : m_views(&views), m_loot(loot), m_filled(filled)
    {
    }
    std::string_view field(int j) const; // "" outside 0..78
    const LootCells* loot() const { return m_loot; }
    const FilledSections* filled() const { return m_filled; }

  private:
    const ResultSet* m_rows = nullptr;
    std::size_t m_row = 0;
    const RowCopy* m_copy = nullptr;
    const std::array<std::string_view, kRowFieldCount>* m_views = nullptr;
    const LootCells* m_loot = nullptr;
    const FilledSections* m_filled = nullptr;
};

struct ResultColumn
{
    std::string_view header;
    int field = 0; // the row field shown as it stands, when `computed` is not set
    std::string (*computed)(const RowFields& row) = nullptr;
};

// ID, distance, galaxy, system, position, planet, nickname, mark, metal, crystal, deuterium, energy, fleet,
// defence, date, then the loot, the large transports, the loot per hour and the sections the report held
// ("Разделы": "fd", "-" for none), the sender ("Добавил", empty in this archive), the fleet and the defence the
// list counts with their older report ("Флот (учтённый)", "Флот: доклад", "Оборона (учтённая)", "Оборона:
// доклад"). The order is fixed: new columns go at the end.
const std::vector<ResultColumn>& resultColumns();

std::string columnText(const ResultColumn& column, const RowFields& row);

// The headers of resultColumns(), and the cells of one row in that order.
std::vector<std::string> resultHeaders();
void resultCells(const RowFields& row, std::vector<std::string>& cells);

} // namespace talvir::browse
