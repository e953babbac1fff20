// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 6 "Настройки": the holder panel of the report defaults, and the two settings dialogs.
//
// At start-up `makeProperties` reads the settings row, puts the defaults into the holder panel, sets
// session.hourOffset and hands the panel's defaults on (`PropertiesChange`: defaultsChanged, which the main
// window connects to the reports tab). The report-defaults dialog starts from the panel and writes back into
// it; the time-offset dialog replaces the hour offset.
//
//   SettingsPage settings(session, ports);
//   connect(&settings, &SettingsPage::defaultsChanged, reportsPage, applyDefaults);
//   settings.makeProperties();     // reports tab shows "По времени" / "По убыванию" from the stored row
//   settings.openReportDefaults(); // non-modal "Настройки докладов"
//
// The holder panel is a DefaultsPanel (objectName "holderPanel"); the dialogs are ReportDefaultsDialog and
// TimeOffsetDialog, children of this page, deleted when closed.
#include "ui/Session.h"
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "universe/Settings.h"
#endif

#include <QPointer>
#include <QWidget>

namespace talvir::ui {

class DefaultsPanel;
class ReportDefaultsDialog;
class TimeOffsetDialog;

class SettingsPage : public QWidget
{
    Q_OBJECT
  public:
    SettingsPage(Session& session, Ports& ports, QWidget* parent = nullptr);
    ~SettingsPage() override;

    void makeProperties();     // start-up step 8: MakeProperties, holder panel, PropertiesChange into the reports tab
    void openReportDefaults(); // menu "Настройки" > "Настройки докладов" (non-modal dialog)
    void openTimeOffset();     // menu "Настройки" > "Настройка времени" (non-modal dialog)
    void closeDialogs();       // main window closing

  signals:
    // The holder panel's defaults, for the reports tab: at start-up and when the user changed them.
    void defaultsChanged(const universe::ReportDefaults& defaults);

  private:
    void propertiesChange();                                     // holder panel -> defaultsChanged
    void changeDefaults(const universe::ReportDefaults& chosen); // "Изменить настройки "
    void acceptHourOffset(const QString& hoursText);             // "Принять изменения"

    Session& m_session;
    Ports& m_ports;
    DefaultsPanel* m_panel = nullptr;
    QPointer<ReportDefaultsDialog> m_defaultsDialog;
    QPointer<TimeOffsetDialog> m_offsetDialog;
};

} // namespace talvir::ui
