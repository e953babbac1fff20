// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Настройки докладов": the frame "Настройки докладов" with the option groups of the report
// defaults, and the buttons "Изменить настройки " (changeButton, the trailing blank is its caption) and
// "Отмена" (cancelButton). A window of its own that never blocks the main window; the settings page presets
// it, stores what it asks for and closes it.
//
//   ReportDefaultsDialog dialog(&settingsPage);
//   dialog.panel()->setDefaults(holder.defaults());  dialog.show();
//   "Изменить настройки " -> changeRequested(dialog.panel()->defaults())
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "universe/Settings.h"
#endif

#include <QWidget>

namespace talvir::ui {

class DefaultsPanel;

class ReportDefaultsDialog : public QWidget
{
    Q_OBJECT
  public:
    explicit ReportDefaultsDialog(QWidget* parent = nullptr);

    DefaultsPanel* panel() const { return m_panel; }

  signals:
    void changeRequested(const talvir::universe::ReportDefaults& defaults);

  private:
    DefaultsPanel* m_panel = nullptr;
};

} // namespace talvir::ui
