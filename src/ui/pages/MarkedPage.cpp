// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/MarkedPage.h"

#include "browse/ListFormat.h"
#include "browse/MarkedArchive.h"
#include "browse/OlderSections.h"
#include "browse/ResultExport.h"
#include "ui/Guarded.h"
#include "ui/ServerCall.h"
#include "ui/pages/MarkedTableModel.h"
#include "ui/pages/ReportCells.h"
#include "ui/ports/BusyCursor.h"
#include "ui/ports/LocalTime.h"
#include "ui/resources/RowIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace talvir::ui {
namespace {

using M = MarkedTableModel;
using Column = RowTableView::Column;
using Kind = Column::Kind;

// Laid out as the report list lays out its columns, with the origin after the distance.
const std::vector<Column>& columns()
{
    static const std::vector<Column> kColumns = {
        {Kind::Fixed, 600, 0, QStringLiteral("00000")},     // number
        {Kind::Fixed, 1000, 100, QStringLiteral("000000")}, // distance
        {Kind::Variable, 0, 100},                           // origin
        {Kind::Fixed, 900, 10, QStringLiteral("Луна")},     // moon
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
        {Kind::Fixed, 1000, 100, QStringLiteral("0 + [00]")}, // fleet
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00]")},
        {Kind::Fixed, 1700, 100, QStringLiteral("00.00.0000 00:00:00")}, // date
        {Kind::Fixed, 1000, 100, QStringLiteral("0 + [00]")},            // loot
        {Kind::Fixed, 600, 0, QStringLiteral("00000")},                  // large transports
        {Kind::Fixed, 1000, 0, QStringLiteral("0 + [00] ?")},            // loot per hour, " ?": risk unknown
    };
    return kColumns;
}

constexpr int kDeleteButton = 3;

} // namespace

MarkedPage::MarkedPage(Session& session, Ports& ports, QWidget* parent)
    : QWidget(parent), m_session(session), m_ports(ports)
{
    setObjectName(QStringLiteral("MarkedPage"));
    m_buttons = {
        {"CmdStatistika2", QStringLiteral("Статистика"), rowIcon(RowIcon::Statistics)},
        {"CmdMetka2", QStringLiteral("Метка"), rowIcon(RowIcon::PlayerMark)},
        {"CmdTransport2", QStringLiteral("Транспорт"), rowIcon(RowIcon::Transport)},
        {"CmdDelete2", QStringLiteral("Удалить из отмеченных"), rowIcon(RowIcon::Delete)},
    };

    auto* caption = new QLabel(QStringLiteral("Отмечено докладов:"), this);
    caption->setObjectName(QStringLiteral("markedCaption"));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("markedCount"));

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame4"));
    m_model = new MarkedTableModel(this);
    m_view = new RowTableView(QStringLiteral("poletablizi2"), M::kGalaxy, m_frame);
    m_view->setModel(m_model);
    m_view->setColumnHidden(M::kAlliance, true); // as in the report list, the alliance column is not offered
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_view);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(caption);
    countRow->addWidget(m_count);
    countRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(countRow);
    layout->addWidget(m_frame, 1);
    layout->addStretch(); // keeps the count at the top while the table is hidden

    m_model->setEntries(&m_marked.entries());
    connect(m_view, &RowTableView::copyRequested, this, &MarkedPage::copyRows);
    refresh();
}

void MarkedPage::loadStored()
{
    try {
        m_marked.restore(browse::loadMarkedEntries(m_session.database));
    } catch (const std::exception& e) {
        // Writing the next change would replace the stored list with this run's: the stored one is kept instead.
        m_storing = false;
        m_ports.prompter.inform(
            QStringLiteral("Не удалось прочитать отмеченные доклады из базы данных: %1. Список начат заново, "
                           "и до перезапуска программы он в базе данных не сохраняется.")
                .arg(QString::fromUtf8(e.what())),
            kWarningTitle);
    }
    refresh();
    emit listHighlightChanged(browse::MarkedList::kNoSlot);
}

void MarkedPage::store()
{
    if (!m_storing)
        return;
    try {
        BusyCursor busy;
        browse::storeMarkedEntries(m_session.database, m_marked.entries());
    } catch (const std::exception& e) {
        m_ports.prompter.inform(QStringLiteral("Не удалось сохранить отмеченные доклады в базе данных: %1. Список в "
                                               "окне остаётся как есть, но после перезапуска программы это "
                                               "изменение пропадёт.")
                                    .arg(QString::fromUtf8(e.what())),
                                kWarningTitle);
    }
}

void MarkedPage::copyRows(const QList<int>& rows)
{
    guarded(m_ports.prompter, QStringLiteral("Не удалось скопировать доклады."), [&] {
        const auto& entries = m_marked.entries();
        std::vector<browse::CopiedRow> copied;
        // The loot cells as full numbers; reserved first, so the rows can point at them.
        std::vector<browse::LootCells> fullLoot;
        fullLoot.reserve(static_cast<std::size_t>(rows.size()));
        for (const int row : rows)
            if (row >= 0 && static_cast<std::size_t>(row) < entries.size()) {
                const browse::MarkedEntry& entry = entries[static_cast<std::size_t>(row)];
                // The cells the list shows (on arrival too), else worked out anew.
                const browse::LootCells* shown = m_model->fullLoot(row);
                fullLoot.push_back(shown ? *shown
                                         : browse::fullLootCells(browse::entryLootFigures(entry.row, entry.origin,
                                                                                          browse::readRaid(m_raid))));
                copied.push_back({{std::to_string(entry.number), entry.origin},
                                  browse::RowFields(entry.row, &fullLoot.back(), m_model->filledOf(row))});
            }
        if (!copied.empty())
            m_ports.clipboard.setText(fromUtf8(browse::copyText({"Номер", "Откуда"}, copied)));
    });
}

MarkedPage::~MarkedPage() = default;

browse::MarkPress MarkedPage::markFromList(int slot, const browse::ResultSet& rows, std::size_t row,
                                           const QString& ownPlanetText)
{
    browse::MarkPress outcome = browse::MarkPress::NoRow;
    guarded(m_ports.prompter, QStringLiteral("Не удалось отметить доклад."),
            [&] { outcome = m_marked.press(slot, rows, row, ownPlanetText.toStdString()); });
    switch (outcome) {
    case browse::MarkPress::Added:
    case browse::MarkPress::TakenBack:
        refresh();
        emit listHighlightChanged(m_marked.highlightedSlot());
        store();
        break;
    case browse::MarkPress::LimitReached:
        m_ports.prompter.inform(QStringLiteral("Превышен лимит отмеченных докладов"), QString());
        break;
    case browse::MarkPress::NoRow:
        break;
    }
    return outcome;
}

void MarkedPage::setRaid(const browse::RaidSetting& raid)
{
    m_raid = raid;
    m_model->setRaid(raid);
    refresh(); // the model's reset takes the row buttons with it
}

void MarkedPage::setAtArrival(bool on)
{
    m_atArrival = on;
    refresh();
}

void MarkedPage::clearListHighlight()
{
    if (m_marked.highlightedSlot() == browse::MarkedList::kNoSlot)
        return;
    m_marked.clearHighlight();
    emit listHighlightChanged(browse::MarkedList::kNoSlot);
}

void MarkedPage::rowButton(int row, int button)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_marked.count())
        return;
    if (button == kDeleteButton) {
        m_marked.remove(static_cast<std::size_t>(row));
        refresh();
        emit listHighlightChanged(browse::MarkedList::kNoSlot);
        store();
        return;
    }
    constexpr MarkedButton kOrder[] = {MarkedButton::Detail, MarkedButton::PlayerMark, MarkedButton::Transport};
    // A copy: a receiver may change the list before it is done with the row.
    const RowCopy entry = m_marked.entries()[static_cast<std::size_t>(row)].row;
    emit entryButtonPressed(kOrder[button], entry);
}

void MarkedPage::refresh()
{
    const int count = static_cast<int>(m_marked.count());
    m_count->setText(QString::number(count));
    // The sections the entries' reports lack, from the archive in use (the alliance archive while connected); an
    // archive that cannot give them leaves "?", and the alliance archive says why.
    std::vector<browse::FilledSections> filled;
    if (count > 0) {
        // Copies: the list may change while the alliance archive is asked (the window goes on meanwhile).
        std::vector<RowCopy> copies;
        for (const browse::MarkedEntry& e : m_marked.entries())
            copies.push_back(e.row);
        const std::vector<browse::RowFields> rows(copies.begin(), copies.end());
        try {
            if (m_session.server) {
                runServerCall(this, [&, server = m_session.server] { filled = browse::olderSections(*server, rows); });
            } else {
                storage::Connection connection = storage::Connection::openExisting(m_session.database, true);
                filled = browse::olderSections(connection, rows);
            }
        } catch (const storage::ServerError& e) {
            filled.clear();
            m_ports.prompter.inform(QString::fromStdString(e.what()), kWarningTitle);
        } catch (const std::exception&) {
            filled.clear();
        }
        // A change made meanwhile has shown the list as it is now: this older view is not put over it.
        const auto& now = m_marked.entries();
        if (now.size() != copies.size() ||
            !std::equal(copies.begin(), copies.end(), now.begin(),
                        [](const RowCopy& a, const browse::MarkedEntry& e) { return a == e.row; }))
            return;
    }
    m_model->setEntries(&m_marked.entries(), std::move(filled)); // the row buttons go with the reset and are made anew
    m_model->setArrival(m_atArrival ? std::optional<browse::ArrivalClock>(browse::ArrivalClock{
                                          localDateTime(m_ports.clock.now()), m_session.hourOffset})
                                    : std::nullopt);
    for (int row = 0; row < count; ++row)
        m_view->setRowButtons(row, M::kButtons, m_buttons, [this, row](int i) { rowButton(row, i); });
    sizeColumns();
    m_frame->setVisible(count > 0);
}

void MarkedPage::archiveChanged()
{
    refresh();
}

void MarkedPage::setFullNumbers(bool full)
{
    m_fullNumbers = full;
    m_model->setNumberForm(full ? browse::NumberForm::Full : browse::NumberForm::Compact);
    sizeColumns();
}

void MarkedPage::sizeColumns()
{
    m_view->sizeColumns(columns(), [this](int column) {
        int widest = 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
            widest = std::max(widest, m_view->textWidth(m_model->cellText(row, column)));
        // The origin is not a report column, so it has no longest-text value of its own.
        const std::size_t n = column == M::kOrigin ? 0 : m_marked.textLength(M::fieldOf(column));
        return RowTableView::VariableWidth{browse::columnWidthTwips(n), widest};
    });
    if (m_fullNumbers) {
        std::vector<int> numbers;
        for (int c = 0; c < M::kColumnCount; ++c)
            if (M::isNumberColumn(c))
                numbers.push_back(c);
        m_view->widenToCells(numbers);
    }
}

} // namespace talvir::ui
