// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ReportCells.h"

#include <QBrush>
#include <QColor>

namespace talvir::ui {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fieldCaption(int field)
{
    switch (field) {
    case 78:
        return QStringLiteral("Расстояние");
    case 1:
        return QStringLiteral("Координаты");
    case 9:
        return QStringLiteral("Название");
    case 6:
        return QStringLiteral("Ник");
    case 7:
        return QStringLiteral("Альянс");
    case 8:
        return QStringLiteral("Метка");
    case 10:
        return QStringLiteral("Металл");
    case 11:
        return QStringLiteral("Кристалл");
    case 12:
        return QStringLiteral("Деитерий");
    case 13:
        return QStringLiteral("Энергия");
    case 56:
        return QStringLiteral("Флот");
    case 57:
        return QStringLiteral("Оборона");
    case 5:
        return QStringLiteral("Дата");
    default:
        return {};
    }
}

QString lootCaption(int k)
{
    switch (k) {
    case 0:
        return QStringLiteral("Добыча");
    case 1:
        return QStringLiteral("Б. тр.");
    case 2:
        return QStringLiteral("Добыча/ч");
    default:
        return {};
    }
}

QVariant cellData(const browse::ListCell& cell, int role)
{
    if (role == Qt::DisplayRole)
        return fromUtf8(cell.text);
    if (role == Qt::ToolTipRole && !cell.tip.empty())
        return fromUtf8(cell.tip);
    if (role == Qt::ForegroundRole && cell.older)
        return QBrush(QColor(128, 128, 128)); // a value from an older report of the planet
    return {};
}

} // namespace talvir::ui
