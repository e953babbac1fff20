#pragma once
// The report table frame `Frame6` of the reports tab: a table view `poletablizi` over ReportTableModel,
// with the header "Координаты" standing over the three coordinate columns, the hidden alliance column, the
// variable widths of the name, nickname, alliance and mark columns, and the four row buttons of each slot
// (`CmdDoklad`, `CmdTransport`, `CmdStatistika`, `CmdMetka`, each with the property "slot").
//
// Widths follow the designed twips at 15 twips per pixel, the gap before a cell added to its column;
// a variable column is W(MaxTextLength) of its field over the whole result, so it stays on every page.
// The designed widths counted on a smaller font than today's screens use, so a column is widened where
// its longest text of the whole result (or, for a fixed column, its widest possible text) would not fit.
//
//   table.setResult(rows);                 // after every run: the column widths of this result
//   table.showPage(rows, {0, 1, 2});       // three slots
//   table.areaHeight() / table.rowHeight() // what the page size is computed from
//   clicking CmdTransport of slot 1 emits rowButtonClicked(RowButton::Transport, 1)
// moc does not parse the C++20 library headers the core headers pull in; the compiler sees them all.
#ifndef Q_MOC_RUN
#include "browse/ResultSet.h"
#endif
#include "ui/pages/ReportTableModel.h"

#include <QFrame>
#include <QIcon>

#include <array>
#include <cstdint>
#include <vector>

class QTableView;

namespace talvir::ui {

enum class RowButton { MarkReport, Transport, Statistics, PlayerMark };

class ReportTable : public QFrame
{
    Q_OBJECT
public:
    explicit ReportTable(QWidget* parent = nullptr);

    // Sizes the columns for a newly loaded result.
    void setResult(const browse::ResultSet& rows);
    // Writes the page: slot i shows result row rowRecord[i]; `rows` must outlive the page.
    void showPage(const browse::ResultSet& rows, std::vector<std::int64_t> rowRecord);
    void clearPage();

    int areaHeight() const; // height of the row container the page size is computed from
    int rowHeight() const { return m_rowHeight; }
    QTableView* view() const { return m_view; }
    ReportTableModel* model() const { return m_model; }

signals:
    void rowButtonClicked(talvir::ui::RowButton button, int slot);
    void areaResized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setColumnWidths(const browse::ResultSet& rows);
    QWidget* makeButtons(int slot);

    QTableView* m_view = nullptr;
    ReportTableModel* m_model = nullptr;
    int m_rowHeight = 17;
    std::array<QIcon, 4> m_icons;
};

} // namespace talvir::ui
