// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calendar panel `Frame3` of the reports tab: `Calendar1` with "Сохранить" `Command11` and "Отмена"
// `Command10`. It floats over the tab where the tab puts it; either button closes it. "Сохранить" hands on
// the chosen day as the time box holds a calendar date, day/month/year without leading zeros.
//
//   CalendarPanel panel(page);   // hidden until the tab shows it
//   // user: 5 March 2026, "Сохранить" -> panel hidden, saved("5/3/2026")
//   // user: "Отмена"                  -> panel hidden, cancelled()
#include <QFrame>

class QCalendarWidget;

namespace talvir::ui {

class CalendarPanel : public QFrame
{
    Q_OBJECT
  public:
    explicit CalendarPanel(QWidget* parent = nullptr);

  signals:
    void saved(const QString& dayText);
    void cancelled();

  private:
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace talvir::ui
