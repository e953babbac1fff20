// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report table frame `Frame6` of the reports tab: a table view `poletablizi` over ReportTableModel,
// with the header "Координаты" standing over the three coordinate columns, the hidden alliance column, the
// variable widths of the name, nickname, alliance and mark columns, and the four row buttons of each slot
// (`CmdDoklad`, `CmdTransport`, `CmdStatistika`, `CmdMetka`, each with the property "slot").
//
// A variable column is W(MaxTextLength) of its field over the whole result, so it stays on every page
// (RowTableView has the sizing rule). The row marked last for the marked list is painted yellow.
//
//   table.setResult(result);               // after every run: the column widths of the whole result
//   table.showPage(page.rows, {0, 1, 2});  // three slots: page row i shows result row rowRecord[i]
//   table.areaHeight() / table.rowHeight() // what the page size is computed from
//   clicking CmdTransport of slot 1 emits rowButtonClicked(RowButton::Transport, 1)
//   table.setHighlightedSlot(1);           // slot 1 yellow until another page or run is shown
//   rows selected, Ctrl+C                  // their header and full values, tab-separated, on the clipboard
//   right click on the header              // the menu `columnMenu`: a checkable item per column that can be
//                                          // hidden (all but the row number and the buttons), remembered
//                                          // for the next start; hidden columns stay in Ctrl+C and the export
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ResultIndex.h"
#include "browse/ResultSet.h"
#endif
#include "ui/Session.h"
#include "ui/pages/ReportTableModel.h"
#include "ui/pages/RowTableView.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QMenu;

#include <cstdint>
#include <vector>

namespace talvir::ui {

enum class RowButton { MarkReport, Transport, Statistics, PlayerMark };

class ReportTable : public QFrame
{
    Q_OBJECT
  public:
    explicit ReportTable(Ports& ports, QWidget* parent = nullptr);

    // Sizes the columns for a new result (its longest and different texts).
    void setResult(const browse::ResultIndex& result);
    // Writes the page: slot i shows row i of `rows`, result row rowRecord[i]; `rows` must outlive the page.
    // `figures` are the rows' loot cells and their changes since each planet's previous report.
    void showPage(const browse::ResultSet& rows, std::vector<std::int64_t> rowRecord,
                  ReportTableModel::Figures figures = {});
    void clearPage();
    // Paints list slot `slot` yellow (the row marked last), every other one plain; -1: none. Showing a page
    // (or clearing it) puts the highlight out.
    void setHighlightedSlot(int slot);

    // "Просмотр" > "Полные числа": the number cells in full, grouped, the columns as wide as they need.
    void setFullNumbers(bool full);
    bool fullNumbers() const;

    int areaHeight() const; // height of the row container the page size is computed from
    int rowHeight() const;
    RowTableView* view() const { return m_view; }
    ReportTableModel* model() const { return m_model; }

  signals:
    void rowButtonClicked(talvir::ui::RowButton button, int slot);
    void areaResized();
    void pageReplaced(); // the list shows another page (or none): the highlight is out

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setColumnWidths(const browse::ResultIndex& result);
    void fitNumberColumns(); // full numbers: the number columns widened to the shown cells
    void copyRows(const QList<int>& selected);
    void showColumnMenu(const QPoint& globalPos);
    void applyHiddenColumns(const QStringList& hidden);

    Ports& m_ports;
    const browse::ResultSet* m_pageRows = nullptr; // the shown page's rows, slot i = row i
    const browse::ResultIndex* m_result = nullptr; // the result the widths were made for (owned by the tab)

    RowTableView* m_view = nullptr;
    ReportTableModel* m_model = nullptr;
    std::vector<RowTableView::Button> m_buttons;
    QPointer<QMenu> m_columnMenu;
};

} // namespace talvir::ui
