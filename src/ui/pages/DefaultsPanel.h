// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option groups of the report defaults, shown twice: as the holder of the current defaults on tab 6
// and inside the dialog "Настройки докладов". Four groups of option buttons ("За последние" with the
// amount box, "Выборка 1" with the value box, "Сортировка", "Дополнительно"); the buttons are worded as the
// dialog words them ("Календать", "По деитерию") and are linked to the lists of the reports tab by index.
// objectNames: timeAmountBox, selectionValueBox, timeOption0..4, selectionOption0..3, sortOption0..12,
// directionOption0..1, and the frames timeGroup, selectionGroup, sortGroup, directionGroup.
//
//   panel.setDefaults({1, "5", 3, "20001", 12, 1});  // "Часы", 5, "По расстоянию" 20001, "По обороне" desc.
//   panel.defaults().sortIndex == 12
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "universe/Settings.h"
#endif

#include <QWidget>

class QButtonGroup;
class QLineEdit;

namespace talvir::ui {

class DefaultsPanel : public QWidget
{
    Q_OBJECT
  public:
    explicit DefaultsPanel(QWidget* parent = nullptr);

    universe::ReportDefaults defaults() const;
    void setDefaults(const universe::ReportDefaults& defaults);

  private:
    QButtonGroup* m_time = nullptr;
    QButtonGroup* m_selection = nullptr;
    QButtonGroup* m_sort = nullptr;
    QButtonGroup* m_direction = nullptr;
    QLineEdit* m_timeAmount = nullptr;
    QLineEdit* m_selectionValue = nullptr;
};

} // namespace talvir::ui
