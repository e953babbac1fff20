// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window "Талвирия": the tab strip `SSTab1` with its eight pages, the menu bar and the help window.
// It owns the run's state (`Session`) and the desktop ports, builds one page per tab, connects the pages'
// signals and applies every tab change through `setTabs`: all eight tabs enabled or disabled, one in front.
//
// Tabs: 0 "Доклады" (ReportsPage), 1 "Отмеченные" (MarkedPage), 2 "Транспорт" (TransportPage), 3 "Статистика"
// (StatisticsPage), 4 "Выбор"
// (empty, never enabled), 5 "Добавление" (IntakePage), 6 "Настройки" (SettingsPage, never enabled),
// 7 "Вселенная" (UniversePage). Menus and items carry their internal names as object names (file/compactdb,
// View/ViewDoc, ...); the menu "Вселенная" has none of its own and is called UniMenu. Each page lies in a
// scroll area (content at least 1000 × 480), so a small screen scrolls a tab instead of cutting it off.
//
// Remembered between runs (ui/Preferences), never in the archive: the window's size, place and maximized
// state ("window/..."), and per archive, under a key made from its canonical path, the universe selected
// last and the own planet chosen with it ("archives/<key>/..."), and the alliance archive's address without
// its password with whether it was connected at the last close ("alliance/address", "alliance/connected"),
// which reconnects it at start. The status line (statusLine) under the tabs says what the last mark button
// of the report list did.
//
// The alliance archive ("Файл" > "Архив альянса…", AllianceDialog) is connected off the user-interface
// thread (AllianceLink) with the busy pointer on the window. While connected the title is "Талвирия — Архив
// альянса: host/база (login)", the status line shows "Архив альянса: host/база (login)" (serverStatus),
// "Сжатие базы данных" and "Удалить повторы докладов" are unavailable with a tooltip why, and the session's
// `server` is the connection; connecting and disconnecting drop the report list's result. A connection the
// server or the network dropped keeps the alliance archive in use, the title and the status line ending in
// " — нет связи", until the next server call connects again (or the user disconnects).
//
//   MainWindow window(databasePath, ports);   // start-up has run: only tab 7 enabled and in front
//                                              // (tabs 0..3, tab 0 in front when the universe selected
//                                              // last in this archive is still there)
//   window.findChild<QAction*>("ViewDoc")->trigger();   // tabs 0..3 enabled, tab 0 in front
#include "common/RowCopy.h"
#include "storage/ArchiveLock.h"
#include "ui/Session.h"
#include "ui/pages/MarkedPage.h"
#include "ui/pages/ReportTable.h"

#include <QList>
#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <optional>

class QAction;
class QLabel;
class QTabWidget;

namespace talvir::ui {

class AllianceDialog;
class AllianceLink;
class HelpWindow;
class PasswordDialog;
class IntakePage;
class MarkDialog;
class PlanetHistoryWindow;
class ReportsPage;
class SettingsPage;
class StatisticsPage;
class TransportPage;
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
    MarkDialog* markDialog() const { return m_markDialog; }                // nullptr until first opened
    PlanetHistoryWindow* historyWindow() const { return m_historyWindow; } // nullptr until first opened
    AllianceLink& allianceLink() const { return *m_link; }

    // The shared hold on the archive that start-up took: kept for the window's life, given up only while the
    // window compacts the archive itself and taken again afterwards.
    void holdArchiveLock(storage::ArchiveLock lock);

    // The mark button of a row (report list or marked list): the one mark dialog, for that row's player.
    void openMarkDialog(const QString& nickname);

  public slots:
    void openHelp();       // "Справка" > "О программе"
    void compactArchive(); // "Файл" > "Сжатие базы данных"
    // "Файл" > "Удалить повторы докладов": how many copies, OK/Cancel, removal and the unique index on OK.
    void removeReportCopies();
    // "Файл" > "Перенести старый архив…": an old Access file chosen in the open dialog, carried over into the
    // archive in use as talvir-cli convert does; the universe tab reloaded afterwards.
    void convertOldArchive();
    // "Файл" > "Архив альянса…": the one dialog with the remembered address.
    void openAllianceDialog();
    // `talvir --server ADDRESS`: this address instead of the remembered one (an attempt the start began to
    // that one is given up), remembered without its password as one typed in the dialog is.
    void connectAlliance(const QString& address);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildTabs();
    void buildMenus();
    void startUp();
    // The size, place and maximized state of the last run, when there is one; else the first size, the
    // smaller of 1280 × 860 and the screen's available area.
    void restorePlacement();
    void rememberPlacement() const;
    // The universe last selected in this archive, selected again when the archive still has it, with the
    // own planet chosen with it; rememberUniverse/rememberOwnPlanet keep the user's choices for that.
    void restoreUniverse();
    void rememberUniverse() const;
    void rememberOwnPlanet() const;
    // A row button of the report list: the row's report goes to the marked list, the calculator, the detail
    // view or the mark dialog.
    void onReportRowButton(RowButton button, int slot);
    std::optional<std::size_t> reportRowOfSlot(int slot) const; // the page row a list slot shows, if any
    // The status line after a mark button: "Доклад отмечен: G:S:P" or "Доклад убран из отмеченных: G:S:P".
    void showMarkStatus(browse::MarkPress outcome, const browse::ResultSet& rows, std::size_t row);
    // Peredacha: fills the detail tab and hands the report to the calculator (report list and marked list).
    void fillDetail(const RowCopy& row);
    // A row button of the marked list, with the entry that row shows: to the detail view, the calculator or
    // the mark dialog.
    void onMarkedEntryButton(MarkedButton button, const RowCopy& row);
    // "История планеты" of the detail tab: the window of the shown report's planet.
    void openPlanetHistory();
    void updateMarkedRaid(); // the marked list's loot per hour follows the universe tab
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool available = true);
    // The window after the alliance archive's state changed: title, status line, menu items, pointer, result.
    void showAllianceState();
    void reconnectAlliance(); // at start, when the archive was connected at the last close

    Session m_session;
    std::uint64_t m_detailCalls = 0; // details asked for, the last one shown
    Ports m_ports;

    QTabWidget* m_tabs = nullptr;
    ReportsPage* m_reports = nullptr;
    MarkedPage* m_marked = nullptr;
    IntakePage* m_intake = nullptr;
    SettingsPage* m_settings = nullptr;
    UniversePage* m_universe = nullptr;
    StatisticsPage* m_statistics = nullptr;
    TransportPage* m_transport = nullptr;
    HelpWindow* m_help = nullptr;
    MarkDialog* m_markDialog = nullptr;
    PlanetHistoryWindow* m_historyWindow = nullptr;
    AllianceLink* m_link = nullptr;
    AllianceDialog* m_allianceDialog = nullptr; // nullptr until first opened
    PasswordDialog* m_passwordDialog = nullptr;
    QLabel* m_serverStatus = nullptr;
    QAction* m_compactItem = nullptr;
    QAction* m_removeCopiesItem = nullptr;
    QAction* m_pushItem = nullptr; // "Отправить доклады в архив альянса…", available while connected
    bool m_serverInUse = false;         // the archive in use is the alliance archive
    std::optional<RowCopy> m_detailRow; // the report the detail tab shows
    storage::ArchiveLock m_archiveLock;
    bool m_placed = false; // the first show has brought the window inside its screen
};

} // namespace talvir::ui
