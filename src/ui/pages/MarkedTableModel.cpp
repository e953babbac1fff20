// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/MarkedTableModel.h"

#include "ui/pages/ReportCells.h"

#include <array>

namespace talvir::ui {
namespace {

constexpr std::array<int, MarkedTableModel::kColumnCount> kFields{0, 78, 0,  4,  1,  2,  3,  9, 6, 7, 8,
                                                                  0, 10, 11, 12, 13, 56, 57, 5, 0, 0, 0};

} // namespace

MarkedTableModel::MarkedTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void MarkedTableModel::setEntries(const std::vector<browse::MarkedEntry>* entries,
                                  std::vector<browse::FilledSections> filled)
{
    beginResetModel();
    m_entries = entries;
    m_filled = std::move(filled);
    computeLoot();
    endResetModel();
}

void MarkedTableModel::setRaid(const browse::RaidSetting& raid)
{
    if (raid == m_raid)
        return;
    beginResetModel();
    m_raid = raid;
    computeLoot();
    endResetModel();
}

void MarkedTableModel::setArrival(const std::optional<browse::ArrivalClock>& arrival)
{
    beginResetModel();
    m_arrival = arrival;
    computeLoot();
    endResetModel();
}

void MarkedTableModel::computeLoot()
{
    m_loot.clear();
    if (!m_entries)
        return;
    const browse::RaidFlight flight = browse::readRaid(m_raid);
    for (std::size_t i = 0; i < m_entries->size(); ++i) {
        const browse::MarkedEntry& e = (*m_entries)[i];
        browse::LootFigures figures = browse::entryLootFigures(e.row, e.origin, flight);
        bool reportedOnly = false;
        const auto origin = browse::originCoordinates(e.origin);
        if (m_arrival && origin) {
            // The buildings from the entry's report or, when it lacks them, from its planet's older report.
            const browse::FilledSections* filled = filledOf(static_cast<int>(i));
            const RowCopy* olderBuildings = filled ? filled->buildings() : nullptr;
            const std::optional<browse::RowFields> older =
                olderBuildings ? std::optional<browse::RowFields>(browse::RowFields(*olderBuildings)) : std::nullopt;
            const browse::RowFields row(e.row);
            const browse::ArrivalResources a =
                browse::arrivalResources(row, older ? &*older : nullptr, *m_arrival, *origin, flight);
            const browse::Coordinates target{browse::originCoordinates("[" + e.row[RowField::GalaxyID] + ":" +
                                                                       e.row[RowField::SolarsystemID] + ":" +
                                                                       e.row[RowField::PlanetID] + "]")
                                                 .value_or(browse::Coordinates{})};
            figures = browse::arrivalLoot(a, *origin, target, flight);
            reportedOnly = !a.buildingsKnown;
        }
        m_loot.push_back({browse::lootCells(figures), browse::fullLootCells(figures), reportedOnly});
    }
}

void MarkedTableModel::setNumberForm(browse::NumberForm form)
{
    if (form == m_form)
        return;
    m_form = form;
    // Not a reset: the row buttons stay in their cells.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

bool MarkedTableModel::isNumberColumn(int column)
{
    return (column >= kMetal && column <= kDefence) || (column >= kLoot && column <= kProfit);
}

int MarkedTableModel::fieldOf(int column)
{
    return column >= 0 && column < kColumnCount ? kFields[static_cast<std::size_t>(column)] : 0;
}

int MarkedTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_entries ? 0 : static_cast<int>(m_entries->size());
}

int MarkedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

browse::ListCell MarkedTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumnCount)
        return {};
    const browse::MarkedEntry& entry = (*m_entries)[static_cast<std::size_t>(row)];
    const browse::RowFields fields(entry.row);
    switch (column) {
    case kNumber:
        return {std::to_string(entry.number), {}};
    case kOrigin:
        return {entry.origin, {}};
    case kButtons:
        return {};
    case kLoot:
    case kTransports:
    case kProfit: {
        if (static_cast<std::size_t>(row) >= m_loot.size())
            return {};
        const Loot& loot = m_loot[static_cast<std::size_t>(row)];
        return browse::lootCell(column - kLoot, loot.shown, loot.full, browse::knownSections(fields, filledOf(row)),
                                m_form, loot.reportedOnly ? browse::kReportedLootLine : std::string_view{});
    }
    default:
        return browse::fieldCell(fieldOf(column), fields, nullptr, m_form, filledOf(row));
    }
}

const browse::LootCells* MarkedTableModel::fullLoot(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_loot.size() ? &m_loot[static_cast<std::size_t>(row)].full
                                                                     : nullptr;
}

const browse::FilledSections* MarkedTableModel::filledOf(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_filled.size() ? &m_filled[static_cast<std::size_t>(row)]
                                                                       : nullptr;
}

QString MarkedTableModel::cellText(int row, int column) const
{
    return fromUtf8(cell(row, column).text);
}

QVariant MarkedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::ForegroundRole)
        return cellData(cell(index.row(), index.column()), role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {}; // marked rows keep the view's own background
}

QVariant MarkedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::TextAlignmentRole))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    QString text;
    if (section == kButtons)
        text = QStringLiteral("Кнопки управления информацией");
    else if (section >= kLoot)
        text = lootCaption(section - kLoot);
    else if (section != kNumber && section != kOrigin)
        text = fieldCaption(fieldOf(section));
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace talvir::ui
