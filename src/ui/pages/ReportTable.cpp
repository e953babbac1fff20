#include "ui/pages/ReportTable.h"

#include "browse/ListFormat.h"
#include "ui/resources/RowIcons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace talvir::ui {
namespace {

using M = ReportTableModel;

// A horizontal header that paints the three coordinate sections as one section captioned "Координаты";
// QHeaderView has no spanning sections of its own. Each of the three paints the whole span, so a repaint
// of any one of them leaves the caption whole.
class CoordinateHeader : public QHeaderView
{
public:
    explicit CoordinateHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (logicalIndex < M::kGalaxy || logicalIndex > M::kPosition) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        int width = 0;
        for (int c = M::kGalaxy; c <= M::kPosition; ++c)
            width += sectionSize(c);
        const QRect span(sectionViewportPosition(M::kGalaxy), rect.top(), width, rect.height());
        painter->save();
        painter->setClipRect(span);
        QHeaderView::paintSection(painter, span, M::kGalaxy);
        painter->restore();
    }
};

// Designed widths and the gaps before the cells, in twips.
struct ColumnTwips
{
    int width; // 0: a variable column
    int gap;
};
constexpr ColumnTwips kTwips[M::kColumnCount] = {
    {600, 0},  {900, 10},  {1000, 100}, {324, 100}, {324, 10},   {324, 10}, {0, 100}, {0, 0},   {0, 0},
    {0, 0},    {0, 0},     {1000, 100}, {1000, 0},  {1000, 0},   {1000, 0}, {1000, 100}, {1000, 0}, {1700, 100},
};

int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / static_cast<double>(browse::kTwipsPerPixel)));
}

constexpr int kButtonGapsTwips[4] = {100, 100, 0, 100};

} // namespace

ReportTable::ReportTable(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame6"));
    m_icons = {rowIcon(RowIcon::MarkReport), rowIcon(RowIcon::Transport), rowIcon(RowIcon::Statistics),
               rowIcon(RowIcon::PlayerMark)};
    m_rowHeight = std::max(pixels(255), fontMetrics().height() + 6);

    m_model = new ReportTableModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("poletablizi"));
    m_view->setHorizontalHeader(new CoordinateHeader(m_view));
    m_view->setModel(m_model);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setFixedHeight(m_rowHeight + 2);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setColumnHidden(M::kAlliance, true); // the alliance column is not offered
    m_view->horizontalHeader()->setMinimumSectionSize(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The frame keeps its place while hidden, so the page size can be computed before the first run.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);

    browse::ResultSet none;
    setColumnWidths(none);
}

int ReportTable::areaHeight() const
{
    return contentsRect().height();
}

void ReportTable::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (event->oldSize().height() != event->size().height())
        emit areaResized();
}

void ReportTable::clearPage()
{
    m_model->setPage(nullptr, {});
}

void ReportTable::showPage(const browse::ResultSet& rows, std::vector<std::int64_t> rowRecord)
{
    const int slotCount = static_cast<int>(rowRecord.size());
    m_model->setPage(&rows, std::move(rowRecord));
    for (int slot = 0; slot < slotCount; ++slot)
        m_view->setIndexWidget(m_model->index(slot, M::kButtons), makeButtons(slot));
}

void ReportTable::setResult(const browse::ResultSet& rows)
{
    setColumnWidths(rows);
}

void ReportTable::setColumnWidths(const browse::ResultSet& rows)
{
    const QFontMetrics header = m_view->horizontalHeader()->fontMetrics();
    const QFontMetrics cells = m_view->fontMetrics();
    constexpr int kPadding = 10; // the cell's own margins
    auto captionWidth = [&](int column) {
        return header.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString()) + 12;
    };
    auto widest = [&](int field) {
        int most = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto t = rows.field(r, field);
            const QString shown = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
            most = std::max(most, cells.horizontalAdvance(shown));
        }
        return most + kPadding;
    };
    // The widest text a fixed column can hold.
    auto sample = [&](int column) -> QString {
        switch (column) {
        case M::kNumber: return QStringLiteral("00000");
        case M::kMoon: return QStringLiteral("Луна");
        case M::kDistance: return QStringLiteral("000000");
        case M::kGalaxy:
        case M::kSystem:
        case M::kPosition: return QStringLiteral("000");
        case M::kDate: return QStringLiteral("00.00.0000 00:00:00");
        default: return QStringLiteral("0 + [00]");
        }
    };
    for (int c = 0; c < M::kColumnCount; ++c) {
        const ColumnTwips t = kTwips[c];
        int width = 0;
        if (c == M::kButtons) {
            width = 4 * m_rowHeight + pixels(kButtonGapsTwips[0] + kButtonGapsTwips[1] + kButtonGapsTwips[2] +
                                             kButtonGapsTwips[3] + 100);
        } else if (t.width == 0) {
            const auto n = rows.size() == 0 ? std::size_t{0} : rows.maxTextLength(M::fieldOf(c));
            width = std::max(pixels(browse::columnWidthTwips(n) + t.gap), widest(M::fieldOf(c)));
        } else {
            width = std::max(pixels(t.width + t.gap), cells.horizontalAdvance(sample(c)) + kPadding);
        }
        // A caption stays readable: the columns it stands over are widened to it when narrower.
        if (c >= M::kGalaxy && c <= M::kPosition)
            width = std::max(width, (captionWidth(M::kGalaxy) + 2) / 3);
        else if (c != M::kNumber && c != M::kMoon)
            width = std::max(width, captionWidth(c));
        m_view->setColumnWidth(c, width);
    }
}

QWidget* ReportTable::makeButtons(int slot)
{
    struct ButtonDef
    {
        const char* name;
        QString tip;
        RowButton button;
    };
    const ButtonDef buttonDefs[4] = {
        {"CmdDoklad", QStringLiteral("Отметить доклад"), RowButton::MarkReport},
        {"CmdTransport", QStringLiteral("Транспорт"), RowButton::Transport},
        {"CmdStatistika", QStringLiteral("Статистика"), RowButton::Statistics},
        {"CmdMetka", QStringLiteral("Метка"), RowButton::PlayerMark},
    };
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("rowButtons"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(pixels(kButtonGapsTwips[0]), 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && kButtonGapsTwips[i] > 0)
            layout->addSpacing(pixels(kButtonGapsTwips[i]));
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(buttonDefs[i].name));
        b->setToolTip(buttonDefs[i].tip);
        b->setIcon(m_icons[static_cast<std::size_t>(i)]);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(m_rowHeight, m_rowHeight - 2);
        b->setAutoRaise(true);
        b->setProperty("slot", slot);
        const RowButton which = buttonDefs[i].button;
        connect(b, &QToolButton::clicked, this, [this, which, slot] { emit rowButtonClicked(which, slot); });
        layout->addWidget(b);
    }
    layout->addStretch();
    return bar;
}

} // namespace talvir::ui
