// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ReportTableModel.h"

#include "ui/pages/ReportCells.h"

#include <QBrush>
#include <QColor>

#include <array>

namespace talvir::ui {
namespace {

constexpr std::array<int, ReportTableModel::kColumnCount> kFields{0,  4,  78, 1,  2,  3,  9, 6, 7, 8, 0,
                                                                  10, 11, 12, 13, 56, 57, 5, 0, 0, 0};

QString caption(int column)
{
    using M = ReportTableModel;
    if (column == M::kButtons)
        return QStringLiteral("Кнопки управления информацией");
    if (column >= M::kLoot)
        return lootCaption(column - M::kLoot);
    return fieldCaption(M::fieldOf(column));
}

} // namespace

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setPage(const browse::ResultSet* rows, std::vector<std::int64_t> rowRecord, Figures figures)
{
    beginResetModel();
    m_rows = rows;
    m_rowRecord = std::move(rowRecord);
    m_figures = std::move(figures);
    if (!m_rows)
        m_rowRecord.clear();
    else if (m_rowRecord.size() > m_rows->size())
        m_rowRecord.resize(m_rows->size());
    m_highlightedSlot = -1; // the rows marked before are no longer shown
    endResetModel();
}

void ReportTableModel::setHighlightedSlot(int slot)
{
    const int old = m_highlightedSlot;
    m_highlightedSlot = slot >= 0 && slot < rowCount() ? slot : -1;
    for (int row : {old, m_highlightedSlot})
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, kColumnCount - 1), {Qt::BackgroundRole});
}

void ReportTableModel::setNumberForm(browse::NumberForm form)
{
    if (form == m_form)
        return;
    m_form = form;
    // Not a reset: the row buttons stay in their cells.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

bool ReportTableModel::isNumberColumn(int column)
{
    return (column >= kMetal && column <= kDefence) || (column >= kLoot && column <= kProfit);
}

int ReportTableModel::fieldOf(int column)
{
    return column >= 0 && column < kColumnCount ? kFields[static_cast<std::size_t>(column)] : 0;
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rowRecord.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

browse::ListCell ReportTableModel::cell(int slot, int column) const
{
    const std::int64_t r = m_rowRecord[static_cast<std::size_t>(slot)];
    if (column == kNumber)
        return {std::to_string(r + 1), {}};
    if (column == kButtons)
        return {};
    const auto row = static_cast<std::size_t>(slot);
    const browse::RowFields fields(*m_rows, row);
    if (column >= kLoot) {
        if (row >= m_figures.loot.size())
            return {};
        const browse::LootCells none;
        const browse::LootCells& full = row < m_figures.fullLoot.size() ? m_figures.fullLoot[row] : none;
        const bool reported = row < m_figures.reportedOnly.size() && m_figures.reportedOnly[row];
        return browse::lootCell(column - kLoot, m_figures.loot[row], full, browse::knownSections(fields, filledOf(row)),
                                m_form, reported ? browse::kReportedLootLine : std::string_view{});
    }
    return browse::fieldCell(fieldOf(column), fields, changeOf(slot, column), m_form, filledOf(row));
}

const browse::FilledSections* ReportTableModel::filledOf(std::size_t row) const
{
    return row < m_figures.filled.size() ? &m_figures.filled[row] : nullptr;
}

const browse::Change* ReportTableModel::changeOf(int slot, int column) const
{
    const auto row = static_cast<std::size_t>(slot);
    if ((column != kFleet && column != kDefence) || row >= m_figures.changes.size())
        return nullptr;
    const browse::RowChanges& c = m_figures.changes[row];
    const browse::Change& change = column == kFleet ? c.fleet : c.defence;
    return change.direction == browse::Change::None ? nullptr : &change;
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::ForegroundRole)
        return cellData(cell(index.row(), index.column()), role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role == Qt::BackgroundRole && index.row() == m_highlightedSlot)
        return QBrush(QColor(255, 255, 0)); // the row marked last; the others keep the view's own background
    return {};
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QString text = caption(section);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

} // namespace talvir::ui
