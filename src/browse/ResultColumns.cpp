// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ResultColumns.h"

#include "browse/ListCells.h"
#include "common/Numbers.h"

namespace talvir::browse {

namespace {

constexpr int kFleetField = 56;
constexpr int kHasFleetField = 74;

// The older report the list takes section `s` from: none when the row's report saw it itself.
const RowCopy* olderSource(const RowFields& row, Section s)
{
    const int k = static_cast<int>(s);
    if (sectionHeld(row.field(kHasFleetField + k)) || !row.filled())
        return nullptr;
    return row.filled()->source(s);
}

// The fleet or defence value the list counts with, as a plain whole number; "?" when no report saw it.
std::string countedValue(const RowFields& row, Section s)
{
    const int field = kFleetField + static_cast<int>(s);
    std::string_view text;
    if (sectionHeld(row.field(kHasFleetField + static_cast<int>(s))))
        text = row.field(field);
    else if (const RowCopy* older = olderSource(row, s))
        text = (*older)[static_cast<std::size_t>(field)];
    else
        return "?";
    const auto value = parseDecimal(text);
    return value ? formatNumber(roundHalfEven(*value)) : std::string(text);
}

std::string sourceId(const RowFields& row, Section s)
{
    const RowCopy* older = olderSource(row, s);
    return older ? (*older)[RowField::ID] : std::string();
}

} // namespace

std::string_view RowFields::field(int j) const
{
    if (j < 0 || j >= kRowFieldCount)
        return {};
    if (m_copy)
        return (*m_copy)[static_cast<std::size_t>(j)];
    if (m_views)
        return (*m_views)[static_cast<std::size_t>(j)];
    return m_rows ? m_rows->field(m_row, j) : std::string_view{};
}

const std::vector<ResultColumn>& resultColumns()
{
    static const std::vector<ResultColumn> kColumns = {
        {"ID", 0},
        {"Расстояние", 78},
        {"Галактика", 1},
        {"Система", 2},
        {"Позиция", 3},
        {"Планета", 9},
        {"Ник", 6},
        {"Метка", 8},
        {"Металл", 10},
        {"Кристалл", 11},
        {"Дейтерий", 12},
        {"Энергия", 13},
        {"Флот", 56},
        {"Оборона", 57},
        {"Дата", 5},
        {"Добыча", 0, [](const RowFields& row) { return row.loot() ? row.loot()->loot : std::string(); }},
        {"Б. тр.", 0, [](const RowFields& row) { return row.loot() ? row.loot()->transports : std::string(); }},
        {"Добыча/ч", 0, [](const RowFields& row) { return row.loot() ? row.loot()->perHour : std::string(); }},
        // The stored fleet and defence stay numbers here; this says which of them the report saw.
        {"Разделы", 0, [](const RowFields& row) { return sectionLetters(sectionsOf(row)); }},
        // Who sent the report to a shared archive: no one in this one.
        {"Добавил", 0, [](const RowFields&) { return std::string(); }},
        {"Флот (учтённый)", 0, [](const RowFields& row) { return countedValue(row, Section::Fleet); }},
        {"Флот: доклад", 0, [](const RowFields& row) { return sourceId(row, Section::Fleet); }},
        {"Оборона (учтённая)", 0, [](const RowFields& row) { return countedValue(row, Section::Defence); }},
        {"Оборона: доклад", 0, [](const RowFields& row) { return sourceId(row, Section::Defence); }},
        // A column added later goes after these: scripts read the columns by position.
    };
    return kColumns;
}

std::string columnText(const ResultColumn& column, const RowFields& row)
{
    if (column.computed)
        return column.computed(row);
    return std::string(row.field(column.field));
}

std::vector<std::string> resultHeaders()
{
    std::vector<std::string> headers;
    for (const ResultColumn& column : resultColumns())
        headers.emplace_back(column.header);
    return headers;
}

void resultCells(const RowFields& row, std::vector<std::string>& cells)
{
    cells.clear();
    for (const ResultColumn& column : resultColumns())
        cells.push_back(columnText(column, row));
}

} // namespace talvir::browse
