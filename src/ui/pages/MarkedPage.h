// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab 1 "Отмеченные": the marked reports. The mark button `CmdDoklad` of a report-list row copies the row
// here (markFromList); the row of the list marked last is lit yellow, and pressing its button again takes
// the entry back. Each marked row has the buttons detail `CmdStatistika2`, mark `CmdMetka2`, transport
// `CmdTransport2` and delete `CmdDelete2`; the first three hand on the entry the row shows now, delete acts
// here (the rows behind move up and keep their numbers, and no list row stays lit).
//
// The list is kept in the archive (browse::storeMarkedEntries after every add, take-back and delete) and
// comes back at start (loadStored). A change that cannot be stored stays in the window and the user is told;
// when the stored list could not be read at start, nothing is written over it for the rest of the run.
// Ctrl+C on selected rows copies their number, origin and the result columns with full values.
//
//   MarkedPage page(session, ports);
//   page.loadStored();                                    // the entries of the last run, "Отмечено докладов:" 2
//   page.markFromList(0, rows, 4, "[1:100:5] Родина");   // markedCount "1", Frame4 shown, listHighlightChanged(0)
//   page.markFromList(0, rows, 4, "[1:100:5] Родина");   // taken back: "0", Frame4 hidden, listHighlightChanged(-1)
//   clicking CmdStatistika2 of row 0 emits entryButtonPressed(MarkedButton::Detail, <that entry's row>)
//
// The count is the label `markedCount` beside the caption "Отмечено докладов:"; the table frame is `Frame4`
// with the view `poletablizi2`, shown (with its scroll bars) only while entries exist.
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/MarkedList.h"
#include "browse/RaidFigures.h"
#include "browse/ResultSet.h"
#include "common/RowCopy.h"
#endif
#include "ui/Session.h"
#include "ui/pages/RowTableView.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <vector>

class QFrame;
class QLabel;

namespace talvir::ui {

class MarkedTableModel;

enum class MarkedButton { Detail, PlayerMark, Transport };

class MarkedPage : public QWidget
{
    Q_OBJECT
  public:
    MarkedPage(Session& session, Ports& ports, QWidget* parent = nullptr);
    ~MarkedPage() override;

    // The mark button of report-list slot `slot`, which shows row `row` of `rows`; `ownPlanetText` is the
    // own-planet choice of this moment. Adds the row, takes it back, or says the list is full; returns which.
    browse::MarkPress markFromList(int slot, const browse::ResultSet& rows, std::size_t row,
                                   const QString& ownPlanetText);
    // The report list shows another page or result: no list row is lit any more.
    void clearListHighlight();
    // Start-up: the entries the archive kept from the last run.
    void loadStored();
    // The universe's speed and drives for the columns "Добыча/ч" (flown from each entry's origin planet).
    void setRaid(const browse::RaidSetting& raid);
    // "К прилёту" on the reports tab: the loot cells count the resources expected on arrival, by the clock and
    // the hour offset when the list is shown.
    void setAtArrival(bool on);

    // Another archive is in use (the alliance archive connected or let go): the sections the entries lack are read
    // again, from that archive.
    void archiveChanged();

    // "Просмотр" > "Полные числа": the number cells in full, grouped, the columns as wide as they need.
    void setFullNumbers(bool full);

    const browse::MarkedList& marked() const { return m_marked; }
    RowTableView* view() const { return m_view; }

  signals:
    // The detail, mark or transport button of a marked row: the entry that row shows now.
    void entryButtonPressed(talvir::ui::MarkedButton button, const talvir::RowCopy& row);
    // The list slot to paint yellow (-1: none).
    void listHighlightChanged(int slot);

  private:
    void rowButton(int row, int button);
    void store(); // writes the list into the archive; a failure is told and the list stays as it is
    void copyRows(const QList<int>& rows);
    void refresh();
    void sizeColumns();

    Session& m_session;
    Ports& m_ports;
    browse::MarkedList m_marked;
    bool m_storing = true; // false after the stored list could not be read
    QLabel* m_count = nullptr;
    QFrame* m_frame = nullptr;
    RowTableView* m_view = nullptr;
    MarkedTableModel* m_model = nullptr;
    std::vector<RowTableView::Button> m_buttons;
    browse::RaidSetting m_raid; // for the loot per hour of copied entries
    bool m_atArrival = false;
    bool m_fullNumbers = false;
};

} // namespace talvir::ui
