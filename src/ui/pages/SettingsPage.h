#pragma once
// Tab 6 "Настройки": the holder panel of the report defaults, and the two settings dialogs.
//
// At start-up `makeProperties` reads the settings row, puts the defaults into the holder panel, sets
// session.hourOffset and copies the panel into the reports tab (`PropertiesChange`). The report-defaults
// dialog starts from the panel and writes back into it; the time-offset dialog replaces the hour offset.
//
//   SettingsPage settings(session, ports, reportsPage);
//   settings.makeProperties();     // reports tab shows "По времени" / "По убыванию" from the stored row
//   settings.openReportDefaults(); // non-modal "Настройки докладов"
#include "ui/Session.h"

#include <QPointer>
#include <QWidget>

namespace talvir::ui {

class ReportsPage;

class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    SettingsPage(Session& session, Ports& ports, ReportsPage& reports, QWidget* parent = nullptr);
    ~SettingsPage() override;

    void makeProperties();     // start-up step 8: MakeProperties, holder panel, PropertiesChange into the reports tab
    void openReportDefaults(); // menu "Настройки" > "Настройки докладов" (non-modal dialog)
    void openTimeOffset();     // menu "Настройки" > "Настройка времени" (non-modal dialog)
    void closeDialogs();       // main window closing

private:
    Session& m_session;
    Ports& m_ports;
    ReportsPage& m_reports;
};

} // namespace talvir::ui
