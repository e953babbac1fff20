// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a cell of the report list and of the marked list shows of a report, and the header caption over a
// field's column; both lists write the same fields the same way, through browse/ListCells.h.
//
//   fieldCaption(78) == "Расстояние"          fieldCaption(1) == "Координаты" (over the three coordinates)
//   lootCaption(0..2) == "Добыча", "Б. тр.", "Добыча/ч"
//   cellData(cell, Qt::DisplayRole) == "2 + [4] ▲";  cellData(cell, Qt::ToolTipRole) == "25000\nВ предыдущем …"
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ListCells.h"
#endif

#include <QString>
#include <QVariant>

#include <string_view>

namespace talvir::ui {

QString fieldCaption(int field); // empty for a field without a caption
QString fromUtf8(std::string_view text);

// The three loot columns at the right end of both lists: 0 loot, 1 large transports, 2 loot per hour.
QString lootCaption(int k);
// A cell's text for Qt::DisplayRole, its tooltip for Qt::ToolTipRole (none when it has no line), grey for
// Qt::ForegroundRole when the value comes from an older report, else none.
QVariant cellData(const browse::ListCell& cell, int role);

} // namespace talvir::ui
