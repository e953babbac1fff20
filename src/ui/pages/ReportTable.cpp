// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ReportTable.h"

#include "browse/ListFormat.h"
#include "browse/ResultExport.h"
#include "ui/Guarded.h"
#include "ui/Preferences.h"
#include "ui/pages/ObjectNames.h"
#include "ui/pages/ReportCells.h"
#include "ui/ports/BusyCursor.h"
#include "ui/resources/RowIcons.h"

#include <QHeaderView>
#include <QMenu>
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

// The columns the header's menu can hide, by the name they are remembered under; the coordinates go as one,
// as their caption stands over the three. The row number and the buttons always stay; the alliance is never shown.
struct Choosable
{
    const char* key;
    QString caption;
    std::vector<int> columns;
};

const std::vector<Choosable>& choosable()
{
    static const std::vector<Choosable> kChoosable = {
        {"moon", QStringLiteral("Луна"), {M::kMoon}},
        {"distance", QStringLiteral("Расстояние"), {M::kDistance}},
        {"coordinates", QStringLiteral("Координаты"), {M::kGalaxy, M::kSystem, M::kPosition}},
        {"planet", QStringLiteral("Название"), {M::kPlanetName}},
        {"nickname", QStringLiteral("Ник"), {M::kNickname}},
        {"mark", QStringLiteral("Метка"), {M::kMark}},
        {"metal", QStringLiteral("Металл"), {M::kMetal}},
        {"crystal", QStringLiteral("Кристалл"), {M::kCrystal}},
        {"deuterium", QStringLiteral("Деитерий"), {M::kDeuterium}},
        {"energy", QStringLiteral("Энергия"), {M::kEnergy}},
        {"fleet", QStringLiteral("Флот"), {M::kFleet}},
        {"defence", QStringLiteral("Оборона"), {M::kDefence}},
        {"date", QStringLiteral("Дата"), {M::kDate}},
        {"loot", QStringLiteral("Добыча"), {M::kLoot}},
        {"transports", QStringLiteral("Б. тр."), {M::kTransports}},
        {"profit", QStringLiteral("Добыча/ч"), {M::kProfit}},
    };
    return kChoosable;
}

const QString kHiddenColumnsKey = QStringLiteral("reportList/hiddenColumns");

} // namespace

ReportTable::ReportTable(Ports& ports, QWidget* parent) : QFrame(parent), m_ports(ports)
{
    setObjectName(QString::fromLatin1(objectName::kReportList));
    m_buttons = {
        {"CmdDoklad", QStringLiteral("Отметить доклад"), rowIcon(RowIcon::MarkReport)},
        {"CmdTransport", QStringLiteral("Транспорт"), rowIcon(RowIcon::Transport)},
        {"CmdStatistika", QStringLiteral("Статистика"), rowIcon(RowIcon::Statistics)},
        {"CmdMetka", QStringLiteral("Метка"), rowIcon(RowIcon::PlayerMark)},
    };

    m_model = new ReportTableModel(this);
    m_view = new RowTableView(QStringLiteral("poletablizi"), M::kGalaxy, this);
    // A small screen sees more of a row: short of room, the columns give up what they have beyond their text.
    m_view->setFitToWidth(true);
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

    QHeaderView* header = m_view->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& pos) { showColumnMenu(header->viewport()->mapToGlobal(pos)); });
    applyHiddenColumns(openPreferences()->value(kHiddenColumnsKey).toStringList());
}

void ReportTable::applyHiddenColumns(const QStringList& hidden)
{
    for (const Choosable& c : choosable())
        for (const int column : c.columns)
            m_view->setColumnShown(column, !hidden.contains(QString::fromLatin1(c.key)));
}

void ReportTable::showColumnMenu(const QPoint& globalPos)
{
    if (m_columnMenu)
        m_columnMenu->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Choosable& c : choosable()) {
        QAction* item = menu->addAction(c.caption);
        item->setObjectName(QString::fromLatin1(c.key));
        item->setCheckable(true);
        item->setChecked(!m_view->isColumnHidden(c.columns.front()));
        const QString key = QString::fromLatin1(c.key);
        connect(item, &QAction::toggled, this, [this, key](bool shown) {
            auto prefs = openPreferences();
            QStringList hidden = prefs->value(kHiddenColumnsKey).toStringList();
            hidden.removeAll(key);
            if (!shown)
                hidden.append(key);
            prefs->setValue(kHiddenColumnsKey, hidden);
            applyHiddenColumns(hidden);
        });
    }
    m_columnMenu = menu;
    menu->popup(globalPos);
}

void ReportTable::copyRows(const QList<int>& selected)
{
    if (!m_pageRows)
        return;
    guarded(m_ports.prompter, QStringLiteral("Не удалось скопировать доклады."), [&] {
        std::vector<browse::CopiedRow> rows;
        for (const int slot : selected)
            if (slot >= 0 && static_cast<std::size_t>(slot) < m_pageRows->size()) {
                const auto row = static_cast<std::size_t>(slot);
                const auto& full = m_model->figures().fullLoot;
                const auto& filled = m_model->figures().filled;
                rows.push_back({{},
                                browse::RowFields(*m_pageRows, row, row < full.size() ? &full[row] : nullptr,
                                                  row < filled.size() ? &filled[row] : nullptr)});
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
    fitNumberColumns();
    emit pageReplaced();
}

void ReportTable::setFullNumbers(bool full)
{
    m_model->setNumberForm(full ? browse::NumberForm::Full : browse::NumberForm::Compact);
    // Back to the designed widths first: compact cells need less room than full ones had.
    setColumnWidths(m_result ? *m_result : browse::ResultIndex{});
    fitNumberColumns();
}

bool ReportTable::fullNumbers() const
{
    return m_model->numberForm() == browse::NumberForm::Full;
}

void ReportTable::fitNumberColumns()
{
    if (!fullNumbers())
        return;
    // Within one result the columns only grow, so paging does not make them jump back and forth.
    std::vector<int> columns;
    for (int c = 0; c < M::kColumnCount; ++c)
        if (M::isNumberColumn(c))
            columns.push_back(c);
    m_view->widenToCells(columns);
}

void ReportTable::setHighlightedSlot(int slot)
{
    m_model->setHighlightedSlot(slot);
}

void ReportTable::setResult(const browse::ResultIndex& result)
{
    m_result = &result;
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
