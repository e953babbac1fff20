// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame "Очистка архива базы данных" on the reports tab: the mode list (`cleanupMode`: "Все",
// "Старше Х дней"), the days box (`cleanupDays`, shown for "Старше Х дней" only and counted only there; kept a
// number of days that rounds to 16 bits, a fraction after a point or a comma ("2,5" is two days and 12 hours):
// anything else becomes "1") and "Очистить архив" (`cleanupButton`), which clears the selected universe's
// reports after an OK/Cancel question naming the cut-off moment. While the alliance archive is in use
// (session.server) the count and the delete run there, off the interface thread; a login whose roles may not
// delete is refused with "Нет прав на это действие в архиве альянса." and nothing changes.
//
//   CleanupPanel panel(session, ports);
//   panel.initialise();                        // list filled, nothing chosen, days box "1" and hidden
//   // user: "Старше Х дней", types 30, presses "Очистить архив", answers OK
//   //   -> reports dated before 08.09.2026 12:00:00 gone, "Архив доладов очищен, до 08.09.2026 12:00:00",
//   //      archiveCleared() emitted (the reports tab hides its list and turns "Выполнить" green)
#include "ui/Session.h"

#include <QGroupBox>

#include <functional>

namespace talvir::storage {
class ReportArchive;
}

class QComboBox;
class QLineEdit;
class QPushButton;

namespace talvir::ui {

class CleanupPanel : public QGroupBox
{
    Q_OBJECT
  public:
    CleanupPanel(Session& session, Ports& ports, QWidget* parent = nullptr);

    void initialise(); // start-up step 7: fill the mode list, hide the days box

  signals:
    void archiveCleared();

  private:
    void modeChanged();
    void daysChanged();
    void clean();
    // Runs `work` on the archive in use: the local file here, the alliance archive on a pool thread.
    void onArchive(const std::function<void(const storage::ReportArchive&)>& work);

    Session& m_session;
    Ports& m_ports;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_days = nullptr;
    QPushButton* m_button = nullptr;
};

} // namespace talvir::ui
