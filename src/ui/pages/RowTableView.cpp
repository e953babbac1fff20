// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/RowTableView.h"

#include "browse/ListFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace talvir::ui {
namespace {

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips / static_cast<double>(browse::kTwipsPerPixel)));
}

constexpr int kCellPadding = 10; // the cell's own margins
// The gaps before the first button and between the buttons, in twips; 100 more after the last one.
constexpr int kButtonGapsTwips[] = {100, 100, 0, 100};
constexpr int kButtonGapCount = static_cast<int>(std::size(kButtonGapsTwips));

int buttonGap(int i)
{
    return i < kButtonGapCount ? kButtonGapsTwips[i] : 0;
}

// A horizontal header that paints the three coordinate sections as one section captioned "Координаты";
// QHeaderView has no spanning sections of its own. Each of the three paints the whole span, so a repaint
// of any one of them leaves the caption whole.
class CoordinateHeader : public QHeaderView
{
  public:
    CoordinateHeader(int first, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_first(first) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (logicalIndex < m_first || logicalIndex > m_first + 2) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        int width = 0;
        for (int c = m_first; c <= m_first + 2; ++c)
            width += sectionSize(c);
        const QRect span(sectionViewportPosition(m_first), rect.top(), width, rect.height());
        painter->save();
        painter->setClipRect(span);
        QHeaderView::paintSection(painter, span, m_first);
        painter->restore();
    }

  private:
    int m_first;
};

// Paints a selected cell that has a background of its own (the yellow row) in that background, with the
// selection as two lines of the highlight colour along its edges and the text in the normal colour; the
// style's own selection would cover the background entirely.
class OwnBackgroundDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (!(option.state & QStyle::State_Selected) || !background.canConvert<QBrush>()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
        const QColor line = option.palette.color(QPalette::Active, QPalette::Highlight);
        const QRect r = option.rect;
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 2), line);
        painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), line);
    }
};

} // namespace

RowTableView::RowTableView(const QString& objectName, int firstCoordinateColumn, QWidget* parent)
    : QTableView(parent), m_firstCoordinate(firstCoordinateColumn)
{
    setObjectName(objectName);
    m_rowHeight = std::max(twipsToPixels(255), fontMetrics().height() + 6);
    setHorizontalHeader(new CoordinateHeader(firstCoordinateColumn, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(m_rowHeight + 2);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new OwnBackgroundDelegate(this));
    setFocusPolicy(Qt::StrongFocus); // a click on a row gives the list the keys, Ctrl+C among them
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

QList<int> RowTableView::selectedRowNumbers() const
{
    // Every selected cell counts: a row whose hidden column (the alliance) is left out of the selection is
    // still a selected row.
    QList<int> rows;
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void RowTableView::keyPressEvent(QKeyEvent* event)
{
    // The view's own copy would put one cell's shown text on the system clipboard; the owner copies the
    // selected rows with their full values through its clipboard port instead.
    if (event->matches(QKeySequence::Copy)) {
        const QList<int> rows = selectedRowNumbers();
        if (!rows.isEmpty())
            emit copyRequested(rows);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int RowTableView::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + kCellPadding;
}

void RowTableView::sizeColumns(const std::vector<Column>& columns,
                               const std::function<VariableWidth(int column)>& variable)
{
    const QFontMetrics header = horizontalHeader()->fontMetrics();
    auto captionWidth = [&](int column) {
        return header.horizontalAdvance(model()->headerData(column, Qt::Horizontal).toString()) + 12;
    };
    const int count = std::min(static_cast<int>(columns.size()), model() ? model()->columnCount() : 0);
    m_designed.assign(static_cast<std::size_t>(count), 0);
    m_least.assign(static_cast<std::size_t>(count), 0);
    m_leastCaptioned.assign(static_cast<std::size_t>(count), 0);
    for (int c = 0; c < count; ++c) {
        const Column& column = columns[static_cast<std::size_t>(c)];
        int width = 0;
        VariableWidth texts{0, 0}; // a variable column's
        switch (column.kind) {
        case Column::Kind::Buttons: {
            int gaps = 100;
            for (int i = 0; i < kButtonCount; ++i)
                gaps += buttonGap(i);
            width = kButtonCount * m_rowHeight + twipsToPixels(gaps);
            break;
        }
        case Column::Kind::Variable:
            texts = variable(c);
            width = std::max(twipsToPixels(texts.twips + column.gapTwips), texts.textPixels);
            break;
        case Column::Kind::Fixed:
            width = std::max(twipsToPixels(column.twips + column.gapTwips), textWidth(column.sample));
            break;
        }
        // A caption stays readable: the columns it stands over are widened to it when narrower.
        if (c >= m_firstCoordinate && c <= m_firstCoordinate + 2)
            width = std::max(width, (captionWidth(m_firstCoordinate) + 2) / 3);
        else if (column.kind != Column::Kind::Buttons)
            width = std::max(width, captionWidth(c));
        // The long caption over the buttons is cut short with "…" (its tooltip has it whole) instead of
        // doubling the width of four small buttons.
        m_designed[static_cast<std::size_t>(c)] = width;
        // Short of room, a fixed column can give up what its designed width has beyond its widest possible
        // text, and a variable one what it has beyond its widest text; a caption is then cut short with
        // "…", the header's tooltip giving it whole. The coordinates and the buttons keep their widths.
        int least = width;
        if (c < m_firstCoordinate || c > m_firstCoordinate + 2) {
            if (column.kind == Column::Kind::Fixed)
                least = textWidth(column.sample);
            else if (column.kind == Column::Kind::Variable)
                least = texts.textPixels > 0 ? std::max(texts.textPixels, textWidth(QStringLiteral("--"))) : width;
        }
        m_least[static_cast<std::size_t>(c)] = std::min(width, least);
        m_leastCaptioned[static_cast<std::size_t>(c)] = least == width || column.kind == Column::Kind::Buttons
                                                            ? width
                                                            : std::min(width, std::max(least, captionWidth(c)));
    }
    fitColumns();
}

void RowTableView::fitColumns()
{
    const int count = std::min(static_cast<int>(m_designed.size()), model() ? model()->columnCount() : 0);
    std::vector<int> widths(m_designed.begin(), m_designed.begin() + count);
    if (m_fitToWidth) {
        int wanted = 0;
        for (int c = 0; c < count; ++c)
            if (!isColumnHidden(c))
                wanted += widths[static_cast<std::size_t>(c)];
        int excess = wanted - viewport()->width();
        // Where the shown columns are wider than the list, the columns give up room in proportion to what
        // each can spare: first down to their widest text with the caption still whole, then, if that is not
        // enough, down to the text alone with the caption cut short. With room enough every column keeps
        // its designed width.
        for (const std::vector<int>* floor : {&m_leastCaptioned, &m_least}) {
            if (excess <= 0)
                break;
            int spare = 0;
            for (int c = 0; c < count; ++c)
                if (!isColumnHidden(c))
                    spare += widths[static_cast<std::size_t>(c)] - (*floor)[static_cast<std::size_t>(c)];
            const int cut = std::min(excess, spare);
            int given = 0;
            int spareSoFar = 0;
            for (int c = 0; c < count && cut > 0; ++c) {
                const auto i = static_cast<std::size_t>(c);
                if (isColumnHidden(c))
                    continue;
                // Rounded on the running totals, so the columns together give up exactly `cut`.
                spareSoFar += widths[i] - (*floor)[i];
                const int upToHere = static_cast<int>(static_cast<long long>(cut) * spareSoFar / spare);
                widths[i] -= upToHere - given;
                given = upToHere;
            }
            excess -= cut;
        }
    }
    for (int c = 0; c < count; ++c)
        if (columnWidth(c) != widths[static_cast<std::size_t>(c)])
            setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void RowTableView::setFitToWidth(bool on)
{
    m_fitToWidth = on;
    fitColumns();
}

void RowTableView::setColumnShown(int column, bool shown)
{
    setColumnHidden(column, !shown);
    fitColumns();
}

void RowTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void RowTableView::widenToCells(const std::vector<int>& columns)
{
    if (!model())
        return;
    for (const int c : columns) {
        if (c < 0 || c >= static_cast<int>(m_designed.size()))
            continue;
        const auto i = static_cast<std::size_t>(c);
        int cells = 0;
        for (int row = 0; row < model()->rowCount(); ++row)
            cells = std::max(cells, textWidth(model()->index(row, c).data().toString()));
        // A cell's whole text is what the column needs at least; it gives up nothing below it.
        const int width = std::max(m_designed[i], cells);
        m_least[i] = std::min(width, std::max(m_least[i], cells));
        m_leastCaptioned[i] = std::min(width, std::max(m_leastCaptioned[i], cells));
        m_designed[i] = width;
    }
    fitColumns();
}

void RowTableView::setRowButtons(int row, int column, const std::vector<Button>& buttons,
                                 const std::function<void(int)>& pressed)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("rowButtons"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(twipsToPixels(buttonGap(0)), 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (i > 0 && buttonGap(i) > 0)
            layout->addSpacing(twipsToPixels(buttonGap(i)));
        const Button& def = buttons[static_cast<std::size_t>(i)];
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(def.name));
        b->setToolTip(def.tip);
        b->setIcon(def.icon);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(m_rowHeight, m_rowHeight - 2);
        b->setAutoRaise(true);
        b->setProperty("slot", row);
        connect(b, &QToolButton::clicked, this, [pressed, i] { pressed(i); });
        layout->addWidget(b);
    }
    layout->addStretch();
    setIndexWidget(model()->index(row, column), bar);
}

} // namespace talvir::ui
