#pragma once
// What a cell of the report list and of the marked list shows of a report field, and the header caption
// over a field's column; both lists write the same fields the same way.
//
//   fieldText(10, "368769779") == "3 + [8]"   (metal, crystal, deuterium, energy, fleet, defence: compact)
//   fieldText(4, "True") == "Луна"            fieldText(9, "Колония") == "Колония"
//   fieldCaption(78) == "Расстояние"          fieldCaption(1) == "Координаты" (over the three coordinates)
//   lootCaption(0..2) == "Добыча", "Б. тр.", "Добыча/ч"      lootText(cells, 2) == cells.perHour
//   changeMark(up) == " ▲"   changeTip(up) == "В предыдущем докладе (01.02.2026 10:00:00): 1200"
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/PlanetChanges.h"
#include "browse/RaidFigures.h"
#endif

#include <QString>

#include <string_view>

namespace talvir::ui {

QString fieldText(int field, std::string_view text);
QString fieldCaption(int field); // empty for a field without a caption
QString fromUtf8(std::string_view text);

// The three loot columns at the right end of both lists: 0 loot, 1 large transports, 2 loot per hour.
QString lootCaption(int k);
QString lootText(const browse::LootCells& cells, int k);
// A fleet or defence value that differs from the planet's previous report: the arrow after it, the tooltip.
QString changeMark(const browse::Change& change);
QString changeTip(const browse::Change& change);

} // namespace talvir::ui
