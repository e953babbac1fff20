#pragma once
// What a cell of the report list and of the marked list shows of a report field, and the header caption
// over a field's column; both lists write the same fields the same way.
//
//   fieldText(10, "368769779") == "3 + [8]"   (metal, crystal, deuterium, energy, fleet, defence: compact)
//   fieldText(4, "True") == "Луна"            fieldText(9, "Колония") == "Колония"
//   fieldCaption(78) == "Расстояние"          fieldCaption(1) == "Координаты" (over the three coordinates)
#include <QString>

#include <string_view>

namespace talvir::ui {

QString fieldText(int field, std::string_view text);
QString fieldCaption(int field); // empty for a field without a caption
QString fromUtf8(std::string_view text);

} // namespace talvir::ui
