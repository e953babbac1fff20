// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 0 "Доклады": the filter controls, the report list and its paging.
//
// Every change of a filter control rebuilds the query (browse::buildQuery) and turns "Выполнить" (`cmd`)
// green; "Выполнить" runs it, keeping the result as its report IDs in the list's order (with their distance
// from the own planet chosen in `Combo7`) and the widths of the whole result, and shows the first page;
// "След"/"Пред" page through the result. Each page reads its rows by ID when it is shown, so it shows their
// current values; a report deleted since the run is left out of its page, the counters stay the run's.
//
//   ReportsPage page(session, ports);
//   page.initialise();          // lists filled, "Нет" chosen, calendar and table hidden, paging off
//   page.onUniverseLoaded();    // Combo7 := "[1:150:7] Родина", ...
//   page.resetQuery();          // query text cleared, page layout run
//   // user: Combo2 "Все", press cmd -> Label5 "120", LabelNachalo "1", LabeKonez "51", Nextbtm green
//
// The list is driven from its header and the keyboard too. A click on a column header chooses that column's
// sort key in `Combo5` (a second click on the column of the chosen key turns `Combo6` instead), as the user
// would, and runs "Выполнить"; a column without a key (the row number, the moon, Энергия, Добыча, Б. тр.,
// the buttons) does nothing. The header's sort indicator follows the two lists, whoever set them, and points
// the way the rows run ("По игрокам" and "По Меткам" run from Я to А "По возрастанию"). Enter in a box of
// "Выборка 1", "Выборка 2" or "За последние" and F5 anywhere in the tab run "Выполнить"; PgDown and PgUp
// are "След" and "Пред" while those are enabled, before the list's own page keys.
//
// Controls carry their names as objectName (ObjectNames.h; see ReportFilters and ReportTable); the calendar
// panel is CalendarPanel (`Frame3` with `Calendar1`, "Сохранить" `Command11` and "Отмена" `Command10`); the
// clean-up frame is CleanupPanel (`cleanupFrame`), whose clearing hides the list and turns "Выполнить" green.
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/Pager.h"
#include "browse/QueryBuilder.h"
#include "browse/ResultIndex.h"
#include "browse/ResultSet.h"
#include "universe/Settings.h"
#endif
#include "ui/Session.h"
#include "ui/pages/ReportTable.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QFrame;
class QPushButton;
class QShortcut;
class QResizeEvent;

namespace talvir::ui {

class CleanupPanel;
class CalendarPanel;
class ReportFilters;

class ReportsPage : public QWidget
{
    Q_OBJECT
  public:
    ReportsPage(Session& session, Ports& ports, QWidget* parent = nullptr);
    ~ReportsPage() override;

    void initialise(); // start-up steps 4, 6, 7 (hide Frame3/Frame6, show frames, fill lists, paging off)
    // Refills Combo7 from session.ownPlanets (the chosen planet stays chosen when the same universe comes again
    // with it still among its planets, else the first), hides the report table Frame6.
    void onUniverseLoaded();
    void resetQuery(); // start-up step 9: clear the query text, run the page layout

    // PropertiesChange into this tab: sets Combo3, Combo2, Combo5, Combo6 by index and Text5/Text4, each
    // reacting as if the user had chosen it (so Build runs through the same events).
    void applyDefaults(int timeIndex, const QString& timeAmount, int selectionIndex, const QString& selectionValue,
                       int sortIndex, int directionIndex);
    void applyDefaults(const universe::ReportDefaults& defaults); // the same, from the settings tab

    // The rows of the shown page (slot i shows row i) and the result row a slot of the list shows
    // (RowRecord), for the row buttons' receivers; a slot that is not shown keeps its last RowRecord value.
    const browse::ResultSet& pageRows() const { return m_pageRows; }
    std::optional<std::size_t> pageRowOfSlot(int slot) const; // nullopt: the slot shows no row
    std::int64_t rowOfSlot(int slot) const;
    int ownPlanetIndex() const;    // the item chosen in Combo7 (-1: none), an index into session.ownPlanets
    bool atArrival() const;        // "К прилёту" is checked
    QString ownPlanetText() const; // its text, "[1:150:7] Родина"
    // The text of the own planet the loaded result's distances were measured from (empty before a run); it
    // stays when Combo7 changes until the next run.
    QString resultOwnPlanetText() const { return m_resultOwnPlanet; }
    ReportTable* table() const;
    const browse::ResultIndex& result() const { return m_result; } // the last run's result ("Экспорт списка…")
    // The shown list no longer matches the archive (a mark was given, old reports were cleared): "Выполнить"
    // turns green; hideList() also hides the report list until the next run.
    void setRunDue();
    void hideList();
    // The archive in use changed (the alliance archive connected or disconnected): the list is hidden, the
    // loaded result and its page are dropped (nothing to page or export) and "Выполнить" turns green.
    void dropResult();

  signals:
    void tabsRequested(QList<int> enabled, int front);
    // A row button of list slot `slot` was pressed; the main window hands the row on (rowOfSlot, resultRows).
    void rowButtonPressed(talvir::ui::RowButton button, int slot);
    // "К прилёту" was turned on or off (also once at start-up with the remembered choice).
    void atArrivalChanged(bool on);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void filterKindChanged();
    void run();
    void nextPage();
    void previousPage();
    void render();
    void pageLayout();
    void load();
    void showPagingButtons();
    void openCalendar();
    QPoint calendarPosition() const;
    void saveCalendar(const QString& day);
    void cancelCalendar();
    browse::QueryRequest controls() const;
    void headerClicked(int column);
    void showSortIndicator();

    Session& m_session;
    Ports& m_ports;
    ReportFilters* m_filters = nullptr;
    CleanupPanel* m_cleanup = nullptr; // "Очистка архива базы данных"
    ReportTable* m_table = nullptr;
    CalendarPanel* m_frame3 = nullptr;
    QShortcut* m_nextKey = nullptr;     // PgDown: "След"
    QShortcut* m_previousKey = nullptr; // PgUp: "Пред"
    QList<QWidget*> m_runBoxes;         // Enter in these runs "Выполнить"

    browse::QueryState m_state;   // the clauses and description parts between builds
    QString m_planetsUniverse;    // the universe whose own planets Combo7 lists
    browse::ResultIndex m_result; // the last run's result
    browse::ResultSet m_pageRows; // the rows of the shown page
    QString m_resultOwnPlanet;    // the Combo7 text they were loaded for
    browse::Pager m_pager;
    std::array<std::int64_t, 54> m_rowRecord{};
};

} // namespace talvir::ui
