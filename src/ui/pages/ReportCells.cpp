#include "ui/pages/ReportCells.h"

#include "browse/ListFormat.h"

namespace talvir::ui {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fieldText(int field, std::string_view text)
{
    switch (field) {
    case 4:
        return QString::fromStdString(browse::moonMark(text));
    case 10:
    case 11:
    case 12:
    case 13:
    case 56:
    case 57:
        return QString::fromStdString(browse::compactNumber(text));
    default:
        return fromUtf8(text);
    }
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

QString lootText(const browse::LootCells& cells, int k)
{
    switch (k) {
    case 0:
        return fromUtf8(cells.loot);
    case 1:
        return fromUtf8(cells.transports);
    case 2:
        return fromUtf8(cells.perHour);
    default:
        return {};
    }
}

QString changeMark(const browse::Change& change)
{
    switch (change.direction) {
    case browse::Change::Up:
        return QStringLiteral(" ▲");
    case browse::Change::Down:
        return QStringLiteral(" ▼");
    case browse::Change::None:
        break;
    }
    return {};
}

QString changeTip(const browse::Change& change)
{
    return QStringLiteral("В предыдущем докладе (%1): %2").arg(fromUtf8(change.previousDate), fromUtf8(change.previous));
}

} // namespace talvir::ui
