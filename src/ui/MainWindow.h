#pragma once
// The main window "Талвирия": the tab strip `SSTab1` with its eight pages, the menu bar and the help window.
// It owns the run's state (`Session`) and the desktop ports, builds one page per tab, connects the pages'
// signals and applies every tab change through `setTabs`: all eight tabs enabled or disabled, one in front.
//
// Tabs: 0 "Доклады" (ReportsPage), 1 "Отмеченные", 2 "Транспорт", 3 "Статистика", 4 "Выбор" (empty, never
// enabled), 5 "Добавление" (IntakePage), 6 "Настройки" (SettingsPage, never enabled), 7 "Вселенная"
// (UniversePage). Menus and items carry their internal names as object names (file/compactdb, View/ViewDoc,
// ...); the menu "Вселенная" has none of its own and is called UniMenu.
//
//   MainWindow window(databasePath, ports);   // start-up has run: only tab 7 enabled and in front
//   window.findChild<QAction*>("ViewDoc")->trigger();   // tabs 0..3 enabled, tab 0 in front
#include "ui/Session.h"
#include "ui/pages/ReportTable.h"

#include <QList>
#include <QMainWindow>

#include <filesystem>

class QAction;
class QTabWidget;

namespace talvir::ui {

class HelpWindow;
class IntakePage;
class ReportsPage;
class SettingsPage;
class UniversePage;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kTabCount = 8;

    MainWindow(std::filesystem::path database, Ports ports, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Enables exactly the tabs in `enabled`, disables the others, then brings `front` to the front.
    void setTabs(const QList<int>& enabled, int front);

    const Session& session() const { return m_session; }
    HelpWindow* helpWindow() const { return m_help; }

public slots:
    void openHelp();       // "Справка" > "О программе"
    void compactArchive(); // "Файл" > "Сжатие базы данных"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTabs();
    void buildMenus();
    void startUp();
    // A row button of the report list: the row's report goes to the marked list, the calculator, the detail
    // view or the mark dialog.
    void onReportRowButton(RowButton button, int slot);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool available = true);

    Session m_session;
    Ports m_ports;

    QTabWidget* m_tabs = nullptr;
    ReportsPage* m_reports = nullptr;
    IntakePage* m_intake = nullptr;
    SettingsPage* m_settings = nullptr;
    UniversePage* m_universe = nullptr;
    HelpWindow* m_help = nullptr;
};

} // namespace talvir::ui
