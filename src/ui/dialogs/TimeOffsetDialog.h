// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Настройка времени": in the frame "Подгонка времени" the instruction, "Интервал:" with the
// hours box (hoursBox) and "часы", and two clocks, "Серверное время:" (serverClock) and "Локальное время:"
// (localClock), recomputed every 1000 ms by tick(); buttons "Принять изменения" (acceptButton) and
// "Отмена" (cancelButton). A window of its own that never blocks the main window.
//
//   TimeOffsetDialog dialog(clock, -2, &settingsPage);   // hours box "-2"
//   dialog.tick();   // localClock "08.10.2026 12:00:00", serverClock "08.10.2026 10:00:00"
//   typing "abc": the local clock goes on, the server clock keeps its last value
#include "ui/ports/Ports.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QTimer;

namespace talvir::ui {

class TimeOffsetDialog : public QWidget
{
    Q_OBJECT
  public:
    TimeOffsetDialog(ClockPort& clock, std::int16_t hourOffset, QWidget* parent = nullptr);

    QString hoursText() const;

  public slots:
    void tick(); // both clocks from the current time and the hours box

  signals:
    void acceptRequested(const QString& hoursText);

  private:
    ClockPort& m_clock;
    QLineEdit* m_hours = nullptr;
    QLabel* m_server = nullptr;
    QLabel* m_local = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace talvir::ui
