// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ResultRows.h"

#include "browse/ArrivalResources.h"
#include "browse/ResultColumns.h"
#include "browse/RowReading.h"
#include "common/Distance.h"
#include "common/ReportFields.h"
#include "storage/OlderReports.h"

#include <algorithm>
#include <charconv>
#include <memory>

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
    std::vector<int> fields = {RowField::ID,           RowField::GalaxyID,       RowField::SolarsystemID,
                               RowField::PlanetID,     RowField::Metal,          RowField::Crystal,
                               RowField::Deuterium,    RowField::HasFleet,       RowField::HasDefence,
                               RowField::HasBuildings, RowField::HasResearch,    RowField::date,
                               RowField::PlanetName,   RowField::AssaultPower,   RowField::DefencePower,
                               RowField::MetalMine,    RowField::CrystalMine,    RowField::DeuteriumSynthesizer,
                               RowField::MetalStorage, RowField::CrystalStorage, RowField::DeuteriumTank};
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

// Result rows whose older reports one statement asks for, and the fields read of those reports: what the
// counted fleet and defence and the loot on arrival take from them.
constexpr std::size_t kFillRows = 256;
constexpr int kOlderFields[] = {RowField::ID,
                                RowField::date,
                                RowField::AssaultPower,
                                RowField::DefencePower,
                                RowField::MetalMine,
                                RowField::CrystalMine,
                                RowField::DeuteriumSynthesizer,
                                RowField::MetalStorage,
                                RowField::CrystalStorage,
                                RowField::DeuteriumTank,
                                RowField::HasFleet,
                                RowField::HasDefence,
                                RowField::HasBuildings};
constexpr int kOlderSections = 3; // fleet, defence, buildings

std::string inList(std::size_t count)
{
    std::string list = " IN (";
    for (std::size_t k = 0; k < count; ++k)
        list += k > 0 ? ", ?" : "?";
    return list + ")";
}

std::string olderIdsSql()
{
    std::string sql = "SELECT ID";
    for (int k = 0; k < kOlderSections; ++k)
        sql += ", " + storage::olderSectionIdColumn(74 + k);
    return sql + " FROM planet WHERE ID" + inList(kFillRows);
}

std::string olderRowsSql()
{
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < std::size(kOlderFields); ++k) {
        sql += k > 0 ? ", \"" : "\"";
        sql += kColumnNames[kOlderFields[k]];
        sql += '"';
    }
    return sql + " FROM planet WHERE ID" + inList(kFillRows * kOlderSections);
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
    if (row < m_fillFirst || row >= m_fillEnd)
        fetchOlder(row);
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
    const auto found = std::lower_bound(m_filled.begin(), m_filled.end(), id,
                                        [](const auto& entry, std::int64_t key) { return entry.first < key; });
    static const FilledSections kNone;
    const FilledSections& filled = found != m_filled.end() && found->first == id ? found->second : kNone;
    const RowFields own(m_views);
    if (m_result.arrival()) {
        const std::optional<RowFields> older =
            filled.buildings() ? std::optional<RowFields>(RowFields(*filled.buildings())) : std::nullopt;
        const ArrivalResources a =
            arrivalResources(own, older ? &*older : nullptr, *m_result.arrival(), {g, s, p}, m_result.raid());
        m_loot = fullLootCells(arrivalLoot(a, {g, s, p}, at, m_result.raid()));
    } else {
        m_loot = fullLootCells(figures);
    }
    resultCells(RowFields(m_views, &m_loot, &filled), cells);
    return true;
}

void ResultRowReader::fetchOlder(std::size_t first)
{
    m_fillFirst = first;
    m_fillEnd = std::min(m_result.size(), first + kFillRows);
    m_filled.clear();
    if (!m_olderIds)
        m_olderIds.emplace(m_connection.prepare(olderIdsSql()));
    // Unused places of the list repeat the first ID.
    for (std::size_t k = 0; k < kFillRows; ++k)
        m_olderIds->bind(static_cast<int>(k) + 1, m_result.id(std::min(first + k, m_fillEnd - 1)));
    struct Wanted
    {
        std::int64_t id;
        std::array<std::int64_t, kOlderSections> older; // 0: none
    };
    std::vector<Wanted> wanted;
    std::vector<std::int64_t> olderIds;
    while (m_olderIds->step()) {
        Wanted w{m_olderIds->integer(0), {}};
        bool any = false;
        for (int k = 0; k < kOlderSections; ++k)
            if (!m_olderIds->isNull(k + 1)) {
                w.older[static_cast<std::size_t>(k)] = m_olderIds->integer(k + 1);
                olderIds.push_back(w.older[static_cast<std::size_t>(k)]);
                any = true;
            }
        if (any)
            wanted.push_back(w);
    }
    m_olderIds->reset();
    if (wanted.empty())
        return;
    std::sort(olderIds.begin(), olderIds.end());
    olderIds.erase(std::unique(olderIds.begin(), olderIds.end()), olderIds.end());
    if (!m_olderRows)
        m_olderRows.emplace(m_connection.prepare(olderRowsSql()));
    for (std::size_t k = 0; k < kFillRows * kOlderSections; ++k)
        m_olderRows->bind(static_cast<int>(k) + 1, olderIds[std::min(k, olderIds.size() - 1)]);
    std::vector<std::pair<std::int64_t, std::shared_ptr<const RowCopy>>> older;
    std::string spare;
    while (m_olderRows->step()) {
        auto copy = std::make_shared<RowCopy>();
        for (std::size_t k = 0; k < std::size(kOlderFields); ++k)
            (*copy)[static_cast<std::size_t>(kOlderFields[k])] =
                detail::columnText(*m_olderRows, static_cast<int>(k), kOlderFields[k], spare);
        older.emplace_back(m_olderRows->integer(0), std::move(copy));
    }
    m_olderRows->reset();
    std::sort(older.begin(), older.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const Wanted& w : wanted) {
        FilledSections filled;
        for (std::size_t k = 0; k < kOlderSections; ++k) {
            const auto it = std::lower_bound(older.begin(), older.end(), w.older[k],
                                             [](const auto& entry, std::int64_t key) { return entry.first < key; });
            if (w.older[k] != 0 && it != older.end() && it->first == w.older[k])
                filled.from[k] = it->second;
        }
        m_filled.emplace_back(w.id, std::move(filled));
    }
    std::sort(m_filled.begin(), m_filled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void ResultRowReader::pause()
{
    m_stmt.reset(); // no statement of the transaction still running when it ends
    m_onRow = false;
    m_reading.reset();
}

ServerResultRowReader::ServerResultRowReader(storage::ServerConnection& server, const ResultIndex& result)
    : m_server(server), m_result(result)
{
    const std::vector<std::string> headers = resultHeaders();
    m_senderCell = static_cast<std::size_t>(std::find(headers.begin(), headers.end(), "Добавил") - headers.begin());
}

bool ServerResultRowReader::read(std::size_t row, std::vector<std::string>& cells)
{
    if (row >= m_result.size())
        return false;
    if (row < m_first || row >= m_end) {
        m_page = readPage(m_server, m_result, row, kChunkRows);
        m_first = row;
        m_end = std::min(m_result.size(), row + kChunkRows);
        m_pageRow.assign(m_end - m_first, -1);
        for (std::size_t i = 0; i < m_page.positions.size(); ++i)
            m_pageRow[static_cast<std::size_t>(m_page.positions[i]) - m_first] = static_cast<std::ptrdiff_t>(i);
    }
    const std::ptrdiff_t i = m_pageRow[row - m_first];
    if (i < 0)
        return false; // deleted since the run
    const auto r = static_cast<std::size_t>(i);
    resultCells(RowFields(m_page.rows, r, &m_page.fullLoot[r], &m_page.filled[r]), cells);
    if (m_senderCell < cells.size() && r < m_page.senders.size())
        cells[m_senderCell] = m_page.senders[r];
    return true;
}

} // namespace talvir::browse
