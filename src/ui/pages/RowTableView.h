// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table view of the report list and of the marked list: one fixed-height row per report, no editing,
// the header "Координаты" standing over the three coordinate columns, columns sized from their designed
// twips, and a bar of picture buttons in one cell of each row. Whole rows can be selected (click, Shift and
// Ctrl as usual); Ctrl+C asks the owner for their text (copyRequested), which goes to the clipboard port.
// A row with a background of its own (the yellow row marked last) keeps it when selected, with the
// selection drawn as lines along its top and bottom edges, so the mark stays visible.
//
// Widths follow the designed twips at 15 twips per pixel, the gap before a cell added to its column. A
// variable column is W(n) of its longest text length n (so it stays the same on every page of a result).
// The designed widths counted on a smaller font than today's screens use, so a column is widened where its
// longest text (or, for a fixed column, its widest possible text) or its caption would not fit. With
// setFitToWidth (the report list), when the shown columns are wider than the list (a small screen), the
// columns give up their room beyond their widest text, so more of the row is seen; with room enough they
// keep their designed widths.
//
//   RowTableView view(QStringLiteral("poletablizi"), kGalaxy);   // columns kGalaxy..kGalaxy + 2 share a caption
//   view.sizeColumns(columns, [&](int c) { return VariableWidth{columnWidthTwips(n[c]), widest[c]}; });
//   view.setRowButtons(row, kButtons, buttons, [](int i) { ... });   // button i of that row was pressed
//   rows 2 and 0 selected, Ctrl+C: copyRequested({0, 2})
#include <QIcon>
#include <QList>
#include <QTableView>

#include <functional>
#include <vector>

namespace talvir::ui {

class RowTableView : public QTableView
{
    Q_OBJECT
  public:
    struct Column
    {
        enum class Kind { Fixed, Variable, Buttons } kind;
        int twips = 0;       // Fixed: the designed width
        int gapTwips = 0;    // the space before the cell
        QString sample = {}; // Fixed: the widest text the column can hold
    };
    struct VariableWidth
    {
        int twips;      // W(n) of the column's longest text length
        int textPixels; // the widest of its texts as drawn (0 when it has none)
    };
    struct Button
    {
        const char* name; // objectName
        QString tip;
        QIcon icon;
    };

    static constexpr int kButtonCount = 4; // the width of the button cell is made for four buttons

    RowTableView(const QString& objectName, int firstCoordinateColumn, QWidget* parent = nullptr);

    int rowHeight() const { return m_rowHeight; }
    int textWidth(const QString& text) const; // what a cell needs to show `text`, its margins included
    // Sizes every column of the model; `variable` is asked for each Variable column.
    void sizeColumns(const std::vector<Column>& columns, const std::function<VariableWidth(int column)>& variable);
    // Widens each of `columns` where a shown cell's text would not fit (never narrows it).
    void widenToCells(const std::vector<int>& columns);
    // Hides or shows a column, the others fitted again (fitColumns).
    void setColumnShown(int column, bool shown);
    // On: short of room, columns give up what they have beyond their widest text (see the top). Off (the
    // default): every column keeps the width sizeColumns and widenToCells gave it.
    void setFitToWidth(bool on);
    // Puts the buttons into cell (row, column); each carries the property "slot" = row. Pressing button i
    // calls pressed(i). The bar goes with the row when the model is reset.
    void setRowButtons(int row, int column, const std::vector<Button>& buttons,
                       const std::function<void(int)>& pressed);

    QList<int> selectedRowNumbers() const; // ascending

  signals:
    // Ctrl+C (the platform's copy key) with rows selected: the selected rows, ascending.
    void copyRequested(QList<int> rows);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Every column at its designed width when the shown ones fit the list; else narrowed toward their
    // least widths, in proportion to what each can give (captions kept whole as long as that is enough).
    void fitColumns();

    int m_firstCoordinate;
    int m_rowHeight = 17;
    std::vector<int> m_designed;       // per column: the width sizeColumns and widenToCells gave it
    std::vector<int> m_least;          // per column: the narrowest it may get when room is short
    std::vector<int> m_leastCaptioned; // per column: the narrowest with its caption whole
    bool m_fitToWidth = false;
};

} // namespace talvir::ui
