// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ResultRows.h"

#include "browse/ResultColumns.h"
#include "browse/RowReading.h"
#include "common/Distance.h"
#include "common/ReportFields.h"

#include <algorithm>
#include <charconv>

namespace talvir::browse {

namespace {

constexpr const char* kColumnNames[] = {"ID",
#define TALVIR_COLUMN_NAME(name) #name,
                                        TALVIR_REPORT_FIELDS(TALVIR_COLUMN_NAME)
#undef TALVIR_COLUMN_NAME
};
static_assert(std::size(kColumnNames) == kRowFieldCount - 1);

// The row fields the cells are made of: the fields the columns show, and those the computed columns work
// from (the coordinates and resources for the distance and the loot, the section flags for "Разделы"). A
// computed column that reads another field must be added here; the export's differential test, which sets
// these cells against those of the fully read row, fails otherwise.
std::vector<int> fieldsRead()
{
    std::vector<int> fields = {RowField::ID,           RowField::GalaxyID,   RowField::SolarsystemID,
                               RowField::PlanetID,     RowField::Metal,      RowField::Crystal,
                               RowField::Deuterium,    RowField::HasFleet,   RowField::HasDefence,
                               RowField::HasBuildings, RowField::HasResearch};
    for (const ResultColumn& column : resultColumns())
        if (!column.computed && column.field != RowField::Distance)
            fields.push_back(column.field);
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    return fields;
}

std::string selectSql(const std::vector<int>& fields)
{
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < fields.size(); ++k) {
        sql += k > 0 ? ", \"" : "\"";
        sql += kColumnNames[fields[k]];
        sql += '"';
    }
    return sql + " FROM planet WHERE ID >= ? ORDER BY ID";
}

// How many rows the walk steps on to reach the next row wanted before it starts again at that row's ID.
constexpr std::int64_t kStepsOn = 16;

} // namespace

ResultRowReader::ResultRowReader(storage::Connection& connection, const ResultIndex& result)
    : m_result(result), m_fields(fieldsRead()), m_connection(connection),
      m_stmt(connection.prepare(selectSql(m_fields))), m_spare(m_fields.size()),
      m_metalColumn(static_cast<int>(std::find(m_fields.begin(), m_fields.end(), RowField::Metal) - m_fields.begin()))
{
}

bool ResultRowReader::read(std::size_t row, std::vector<std::string>& cells)
{
    const std::int64_t id = m_result.id(row);
    if (!m_reading)
        m_reading.emplace(m_connection);
    // The statement walks the table from the ID it was started at. A row a few IDs further on (a result in
    // ID order, or nearly: the time order of reports stored as they came) is reached by stepping on; any
    // other starts the walk again at the row's ID.
    if (!m_onRow || id < m_currentId || id - m_currentId > kStepsOn) {
        m_stmt.reset();
        m_stmt.bind(1, id);
        m_onRow = m_stmt.step();
        m_currentId = m_onRow ? m_stmt.integer(0) : 0;
    }
    while (m_onRow && m_currentId < id) {
        m_onRow = m_stmt.step();
        m_currentId = m_onRow ? m_stmt.integer(0) : 0;
    }
    if (!m_onRow || m_currentId != id)
        return false; // deleted since the run
    // The columns come in field order: the coordinates are columns 1..3, crystal and deuterium follow metal.
    constexpr int kGalaxy = 1;
    std::array<std::int64_t, 3> at{};
    for (int c = 0; c < 3; ++c) {
        const auto value = detail::coordinate(m_stmt, kGalaxy + c);
        if (!value)
            throw storage::Error(storage::kTypeMismatch, "report " + std::to_string(id) + ": coordinates do not read");
        at[static_cast<std::size_t>(c)] = *value;
    }
    for (std::size_t k = 0; k < m_fields.size(); ++k)
        m_views[static_cast<std::size_t>(m_fields[k])] =
            detail::columnText(m_stmt, static_cast<int>(k), m_fields[k], m_spare[k]);

    const auto [g, s, p] = m_result.ownPlanet();
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, reportDistance(g, s, p, at[0], at[1], at[2]));
    (void)ec;
    m_distance.assign(buffer, end);
    m_views[RowField::Distance] = m_distance;

    // Whole stored numbers go straight into the loot; any other value through its text, as a page row does.
    const int metal = m_metalColumn;
    const bool whole = m_stmt.type(metal) == storage::ColumnType::Integer &&
                       m_stmt.type(metal + 1) == storage::ColumnType::Integer &&
                       m_stmt.type(metal + 2) == storage::ColumnType::Integer;
    const LootFigures figures =
        whole ? lootFigures(static_cast<double>(m_stmt.integer(metal)), static_cast<double>(m_stmt.integer(metal + 1)),
                            static_cast<double>(m_stmt.integer(metal + 2)), {g, s, p}, at, m_result.raid())
              : lootFigures(m_views[RowField::Metal], m_views[RowField::Crystal], m_views[RowField::Deuterium],
                            {g, s, p}, at, m_result.raid());
    m_loot = fullLootCells(figures);
    resultCells(RowFields(m_views, &m_loot), cells);
    return true;
}

void ResultRowReader::pause()
{
    m_stmt.reset(); // no statement of the transaction still running when it ends
    m_onRow = false;
    m_reading.reset();
}

} // namespace talvir::browse
