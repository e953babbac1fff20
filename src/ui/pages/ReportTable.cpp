#include "ui/pages/ReportTable.h"

#include "browse/ListFormat.h"
#include "browse/ResultExport.h"
#include "ui/pages/ReportCells.h"
#include "ui/ports/BusyCursor.h"
#include "ui/resources/RowIcons.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace talvir::ui {
namespace {

using M = ReportTableModel;
using Column = RowTableView::Column;
using Kind = Column::Kind;

// Designed widths and the gaps before the cells, in twips; a fixed column also names the widest text it holds.
const std::vector<Column>& columns()
{
    static const std::vector<Column> kColumns = {
        {Kind::Fixed, 600, 0, QStringLiteral("00000")},     // number
        {Kind::Fixed, 900, 10, QStringLiteral("Луна")},     // moon
        {Kind::Fixed, 1000, 100, QStringLiteral("000000")}, // distance
        {Kind::Fixed, 324, 100, QStringLiteral("000")},     // galaxy
        {Kind::Fixed, 324, 10, QStringLiteral("000")},      // system
        {Kind::Fixed, 324, 10, QStringLiteral("000")},      // position
        {Kind::Variable, 0, 100},                           // planet name
        {Kind::Variable, 0, 0},                             // nickname
        {Kind::Variable, 0, 0},                             // alliance
        {Kind::Variable, 0, 0},                             // mark
        {Kind::Buttons},
        {Kind::Fixed, 1000, 100, QStringLiteral("0 + [00]")}, // metal
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00]")},
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00]")},
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00]")},
        {Kind::Fixed, 1000, 100, QStringLiteral("0 + [00] ▲")}, // fleet, with the change since the last report
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00] ▲")},
        {Kind::Fixed, 1700, 100, QStringLiteral("00.00.0000 00:00:00")}, // date
        {Kind::Fixed, 1000, 100, QStringLiteral("0 + [00]")},            // loot
        {Kind::Fixed, 600, 0, QStringLiteral("00000")},                  // large transports
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00] ?")},            // loot per hour, " ?": risk unknown
    };
    return kColumns;
}

} // namespace

ReportTable::ReportTable(Ports& ports, QWidget* parent) : QFrame(parent), m_ports(ports)
{
    setObjectName(QStringLiteral("Frame6"));
    m_buttons = {
        {"CmdDoklad", QStringLiteral("Отметить доклад"), rowIcon(RowIcon::MarkReport)},
        {"CmdTransport", QStringLiteral("Транспорт"), rowIcon(RowIcon::Transport)},
        {"CmdStatistika", QStringLiteral("Статистика"), rowIcon(RowIcon::Statistics)},
        {"CmdMetka", QStringLiteral("Метка"), rowIcon(RowIcon::PlayerMark)},
    };

    m_model = new ReportTableModel(this);
    m_view = new RowTableView(QStringLiteral("poletablizi"), M::kGalaxy, this);
    m_view->setModel(m_model);
    m_view->setColumnHidden(M::kAlliance, true); // the alliance column is not offered

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The frame keeps its place while hidden, so the page size can be computed before the first run.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);

    setColumnWidths(browse::ResultIndex{});
    connect(m_view, &RowTableView::copyRequested, this, &ReportTable::copyRows);
}

void ReportTable::copyRows(const QList<int>& selected)
{
    if (!m_pageRows)
        return;
    guarded(m_ports.prompter, QStringLiteral("Не удалось скопировать доклады."), [&] {
        std::vector<browse::CopiedRow> rows;
        for (const int slot : selected)
            if (slot >= 0 && static_cast<std::size_t>(slot) < m_pageRows->size())
            {
                const auto row = static_cast<std::size_t>(slot);
                const auto& full = m_model->figures().fullLoot;
                rows.push_back({{}, browse::RowFields(*m_pageRows, row, row < full.size() ? &full[row] : nullptr)});
            }
        if (!rows.empty())
            m_ports.clipboard.setText(fromUtf8(browse::copyText({}, rows)));
    });
}

int ReportTable::areaHeight() const
{
    // The horizontal scroll bar of a wide list takes its height from the rows' room.
    const QScrollBar* bar = m_view->horizontalScrollBar();
    return contentsRect().height() - (bar && bar->isVisible() ? bar->height() : 0);
}

int ReportTable::rowHeight() const
{
    return m_view->rowHeight();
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
    m_pageRows = nullptr;
    emit pageReplaced();
}

void ReportTable::showPage(const browse::ResultSet& rows, std::vector<std::int64_t> rowRecord,
                           ReportTableModel::Figures figures)
{
    const int slotCount = static_cast<int>(rowRecord.size());
    m_model->setPage(&rows, std::move(rowRecord), std::move(figures));
    m_pageRows = &rows;
    for (int slot = 0; slot < slotCount; ++slot) {
        m_view->setRowButtons(slot, M::kButtons, m_buttons, [this, slot](int i) {
            constexpr RowButton kOrder[] = {RowButton::MarkReport, RowButton::Transport, RowButton::Statistics,
                                            RowButton::PlayerMark};
            emit rowButtonClicked(kOrder[i], slot);
        });
    }
    emit pageReplaced();
}

void ReportTable::setHighlightedSlot(int slot)
{
    m_model->setHighlightedSlot(slot);
}

void ReportTable::setResult(const browse::ResultIndex& result)
{
    setColumnWidths(result);
}

void ReportTable::setColumnWidths(const browse::ResultIndex& result)
{
    m_view->sizeColumns(columns(), [&](int column) {
        const int field = M::fieldOf(column);
        // The widest text of the whole result is the widest of its different texts.
        int widest = 0;
        for (const std::string& text : result.distinctTexts(field))
            widest = std::max(widest, m_view->textWidth(fromUtf8(text)));
        const std::size_t n = result.size() == 0 ? std::size_t{0} : result.maxTextLength(field);
        return RowTableView::VariableWidth{browse::columnWidthTwips(n), widest};
    });
}

} // namespace talvir::ui
