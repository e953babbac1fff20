#include "ui/pages/ReportTableModel.h"

#include "browse/ListFormat.h"

#include <array>

namespace talvir::ui {
namespace {

constexpr std::array<int, ReportTableModel::kColumnCount> kFields{0, 4, 78, 1, 2, 3, 9, 6, 7, 8,
                                                                  0, 10, 11, 12, 13, 56, 57, 5};

QString caption(int column)
{
    using M = ReportTableModel;
    switch (column) {
    case M::kDistance: return QStringLiteral("Расстояние");
    case M::kGalaxy: return QStringLiteral("Координаты"); // stands over the three coordinate columns
    case M::kPlanetName: return QStringLiteral("Название");
    case M::kNickname: return QStringLiteral("Ник");
    case M::kAlliance: return QStringLiteral("Альянс");
    case M::kMark: return QStringLiteral("Метка");
    case M::kButtons: return QStringLiteral("Кнопки управления информацией");
    case M::kMetal: return QStringLiteral("Металл");
    case M::kCrystal: return QStringLiteral("Кристалл");
    case M::kDeuterium: return QStringLiteral("Деитерий");
    case M::kEnergy: return QStringLiteral("Энергия");
    case M::kFleet: return QStringLiteral("Флот");
    case M::kDefence: return QStringLiteral("Оборона");
    case M::kDate: return QStringLiteral("Дата");
    default: return {};
    }
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setPage(const browse::ResultSet* rows, std::vector<std::int64_t> rowRecord)
{
    beginResetModel();
    m_rows = rows;
    m_rowRecord = std::move(rowRecord);
    if (!m_rows)
        m_rowRecord.clear();
    endResetModel();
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

QString ReportTableModel::cellText(int slot, int column) const
{
    const std::int64_t r = m_rowRecord[static_cast<std::size_t>(slot)];
    if (column == kNumber)
        return QString::number(r + 1);
    if (column == kButtons)
        return {};
    const auto text = m_rows->field(static_cast<std::size_t>(r), fieldOf(column));
    switch (column) {
    case kMoon: return QString::fromStdString(browse::moonMark(text));
    case kMetal:
    case kCrystal:
    case kDeuterium:
    case kEnergy:
    case kFleet:
    case kDefence: return QString::fromStdString(browse::compactNumber(text));
    default: return fromView(text);
    }
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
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
