// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ReportsPage.h"

#include "browse/FilterValues.h"
#include "browse/PlanetChanges.h"
#include "common/DateTime.h"
#include "storage/ServerConnection.h"
#include "storage/ServerReportStore.h"
#include "ui/Preferences.h"
#include "ui/ServerCall.h"
#include "ui/pages/CalendarPanel.h"
#include "ui/pages/CleanupPanel.h"
#include "ui/pages/ObjectNames.h"
#include "ui/pages/ReportFilters.h"
#include "ui/pages/ReportTable.h"
#include "ui/ports/BusyCursor.h"
#include "universe/Settings.h"
#include "universe/UniverseRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>

namespace talvir::ui {
namespace {

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

void setBackColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

QColor buttonFace(const QWidget* widget)
{
    return QApplication::palette(widget).color(QPalette::Active, QPalette::Button);
}

// A list with the captions of its choice table, in list order; a list position is the value's listPosition.
template <class E> void fill(QComboBox* combo)
{
    combo->clear();
    for (auto item : browse::listed<E>())
        combo->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    combo->setCurrentIndex(-1); // nothing chosen until the defaults are applied
}

std::string text(const QString& s)
{
    return s.toStdString();
}

// The list position of a value the list offers.
template <class E> int positionOf(E value)
{
    return browse::listPosition(value).value_or(-1);
}

// The list position a stored index names; -1 (nothing chosen) for one outside the table.
template <class E> int storedPosition(int index)
{
    const std::optional<E> value = browse::fromStoredIndex<E>(index);
    return value ? positionOf(*value) : -1;
}

// The stored indexes and the choice tables count the same items.
static_assert(browse::storedCount<browse::TimeWindow>() == universe::kTimeModeCount);
static_assert(browse::storedCount<browse::Selection>() == universe::kSelectionModeCount);
static_assert(browse::storedCount<browse::SortKey>() == universe::kSortKeyCount);
static_assert(browse::storedCount<browse::SortDirection>() == universe::kSortDirectionCount);

// The sort key a click on a column header chooses; the three coordinates share one.
std::optional<browse::SortKey> sortKeyOfColumn(int column)
{
    using M = ReportTableModel;
    switch (column) {
    case M::kDistance:
        return browse::SortKey::Distance;
    case M::kGalaxy:
    case M::kSystem:
    case M::kPosition:
        return browse::SortKey::Coords;
    case M::kPlanetName:
        return browse::SortKey::Planets;
    case M::kNickname:
        return browse::SortKey::Players;
    case M::kMark:
        return browse::SortKey::Marks;
    case M::kMetal:
        return browse::SortKey::Metal;
    case M::kCrystal:
        return browse::SortKey::Crystal;
    case M::kDeuterium:
        return browse::SortKey::Deuterium;
    case M::kFleet:
        return browse::SortKey::Fleet;
    case M::kDefence:
        return browse::SortKey::Defence;
    case M::kDate:
        return browse::SortKey::Time;
    case M::kProfit:
        return browse::SortKey::Profit;
    default:
        return std::nullopt;
    }
}

// The column whose header shows the sort indicator of a key (-1: none, as for "По ресурсам" and "По силе").
int columnOfSortKey(std::optional<browse::SortKey> key)
{
    for (int c = 0; c < ReportTableModel::kColumnCount; ++c)
        if (key && sortKeyOfColumn(c) == key)
            return c;
    return -1;
}

DateTime toDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    return DateTime::make(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second()).value_or(DateTime{});
}

} // namespace

ReportsPage::ReportsPage(Session& session, Ports& ports, QWidget* parent)
    : QWidget(parent), m_session(session), m_ports(ports)
{
    setObjectName(QStringLiteral("ReportsPage"));
    m_filters = new ReportFilters(this);
    m_filters->installEventFilter(this);
    m_cleanup = new CleanupPanel(session, ports);
    m_filters->placeCleanupPanel(m_cleanup);
    m_table = new ReportTable(ports, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_filters);
    layout->addWidget(m_table, 1);

    // The calendar panel floats over the tab at its own position, like the other frames laid over each other.
    m_frame3 = new CalendarPanel(this);
    m_frame3->adjustSize();
    m_frame3->move(calendarPosition());
    m_frame3->hide();

    const ReportFilters& f = *m_filters;
    for (QComboBox* combo : {f.filterValue, f.selection, f.timeWindow, f.sortKey, f.sortDirection, f.ownPlanet})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { build(); });
    connect(f.filterKind, &QComboBox::currentIndexChanged, this, [this] { filterKindChanged(); });
    connect(f.latestOnly, &QCheckBox::toggled, this, [this] { build(); });
    // "К прилёту" is the user's choice, not the archive's: remembered with the window's other choices.
    f.atArrival->setChecked(openPreferences()->value(QStringLiteral("list/atArrival"), false).toBool());
    connect(f.atArrival, &QCheckBox::toggled, this, [this](bool on) {
        openPreferences()->setValue(QStringLiteral("list/atArrival"), on);
        build();
        emit atArrivalChanged(on);
    });
    // Every edit runs Build, programmatic ones (the builder's repairs, the defaults) included.
    connect(f.selectionAmount, &QLineEdit::textChanged, this, [this] { build(); });
    connect(f.timeAmount, &QLineEdit::textChanged, this, [this] { build(); });
    connect(f.runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(f.nextButton, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(f.previousButton, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(f.calendarButton, &QPushButton::clicked, this, [this] { openCalendar(); });
    connect(m_frame3, &CalendarPanel::saved, this, [this](const QString& day) { saveCalendar(day); });
    connect(m_frame3, &CalendarPanel::cancelled, this, [this] { cancelCalendar(); });
    connect(m_table, &ReportTable::areaResized, this, [this] { pageLayout(); });

    QHeaderView* header = m_table->view()->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sectionClicked, this, &ReportsPage::headerClicked);
    for (QComboBox* combo : {f.sortKey, f.sortDirection})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { showSortIndicator(); });

    // F5 runs the query whenever this tab is in front, wherever the focus is (the tab bar, or nowhere after
    // the universe button that had it was disabled); a hidden page's shortcut does not fire.
    auto* runKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    runKey->setContext(Qt::WindowShortcut);
    connect(runKey, &QShortcut::activated, this, [this] { run(); });
    m_nextKey = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    m_previousKey = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    for (QShortcut* key : {m_nextKey, m_previousKey}) {
        key->setContext(Qt::WidgetWithChildrenShortcut);
        key->setEnabled(false); // only while its button is enabled; the list keeps its page keys otherwise
    }
    connect(m_nextKey, &QShortcut::activated, this, [this] {
        if (m_filters->nextButton->isEnabled())
            nextPage();
    });
    connect(m_previousKey, &QShortcut::activated, this, [this] {
        if (m_filters->previousButton->isEnabled())
            previousPage();
    });
    m_runBoxes = {f.selection, f.selectionAmount, f.filterKind, f.filterValue, f.timeWindow, f.timeAmount};
    for (QWidget* box : m_runBoxes)
        box->installEventFilter(this);
    connect(m_table, &ReportTable::rowButtonClicked, this, &ReportsPage::rowButtonPressed);
    // The shown list may hold reports that are gone now.
    connect(m_cleanup, &CleanupPanel::archiveCleared, this, [this] {
        hideList();
        setRunDue();
    });
}

ReportsPage::~ReportsPage() = default;

void ReportsPage::initialise()
{
    ReportFilters& f = *m_filters;
    m_frame3->hide();
    m_table->hide();

    f.filterValue->show();
    for (QWidget* frame : f.frames)
        frame->show();
    for (QPushButton* b : {f.nextButton, f.previousButton}) {
        b->setEnabled(false);
        setBackColour(b, buttonFace(b));
    }
    m_nextKey->setEnabled(false);
    m_previousKey->setEnabled(false);

    for (QComboBox* combo : {f.filterKind, f.timeWindow, f.selection, f.sortKey, f.sortDirection}) {
        const QSignalBlocker quiet(combo);
        if (combo == f.filterKind)
            fill<browse::FilterKind>(combo);
        else if (combo == f.timeWindow)
            fill<browse::TimeWindow>(combo);
        else if (combo == f.selection)
            fill<browse::Selection>(combo);
        else if (combo == f.sortKey)
            fill<browse::SortKey>(combo);
        else
            fill<browse::SortDirection>(combo);
    }
    f.filterKind->setCurrentIndex(positionOf(browse::FilterKind::None)); // with its own reaction
    m_cleanup->initialise();
}

void ReportsPage::onUniverseLoaded()
{
    ReportFilters& f = *m_filters;
    f.universeCaption->setText(m_session.universeNumber + QStringLiteral(" Вселенная"));
    {
        // Choosing the same universe again (or selecting it) must not move the next run to another planet
        // without a word: the chosen planet stays chosen while the universe still has it.
        const QString chosen = m_planetsUniverse == m_session.universeNumber ? f.ownPlanet->currentText() : QString();
        const QSignalBlocker quiet(f.ownPlanet);
        f.ownPlanet->clear();
        for (const auto& p : m_session.ownPlanets)
            f.ownPlanet->addItem(QString::fromStdString(universe::planetItem(p)));
        const int kept = chosen.isEmpty() ? -1 : f.ownPlanet->findText(chosen, Qt::MatchExactly);
        f.ownPlanet->setCurrentIndex(kept >= 0 ? kept : (m_session.ownPlanets.empty() ? -1 : 0));
        m_planetsUniverse = m_session.universeNumber;
    }
    m_table->hide();
    // The list now shows the universe's planet chosen: for a new universe that is a new choice in the list, so
    // the description and "Выполнить" follow it at once instead of naming the planet of the last build.
    if (!m_session.ownPlanets.empty())
        build();
}

void ReportsPage::resetQuery()
{
    // The statement is put together from the clauses at every run, so there is no query text to clear.
    pageLayout();
}

void ReportsPage::applyDefaults(int timeIndex, const QString& timeAmount, int selectionIndex,
                                const QString& selectionValue, int sortIndex, int directionIndex)
{
    ReportFilters& f = *m_filters;
    f.timeWindow->setCurrentIndex(storedPosition<browse::TimeWindow>(timeIndex));
    f.selection->setCurrentIndex(storedPosition<browse::Selection>(selectionIndex));
    f.sortKey->setCurrentIndex(storedPosition<browse::SortKey>(sortIndex));
    f.sortDirection->setCurrentIndex(storedPosition<browse::SortDirection>(directionIndex));
    f.timeAmount->setText(timeAmount);
    f.selectionAmount->setText(selectionValue);
}

void ReportsPage::applyDefaults(const universe::ReportDefaults& d)
{
    applyDefaults(d.timeIndex, QString::fromStdString(d.timeAmount), d.selectionIndex,
                  QString::fromStdString(d.selectionValue), d.sortIndex, d.directionIndex);
}

std::optional<std::size_t> ReportsPage::pageRowOfSlot(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_pageRows.size())
        return std::nullopt;
    return static_cast<std::size_t>(slot);
}

std::int64_t ReportsPage::rowOfSlot(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_rowRecord.size()) ? m_rowRecord[static_cast<std::size_t>(slot)] : -1;
}

int ReportsPage::ownPlanetIndex() const
{
    return m_filters->ownPlanet->currentIndex();
}

QString ReportsPage::ownPlanetText() const
{
    return m_filters->ownPlanet->currentText();
}

ReportTable* ReportsPage::table() const
{
    return m_table;
}

void ReportsPage::setRunDue()
{
    setBackColour(m_filters->runButton, kGreen);
}

void ReportsPage::hideList()
{
    m_table->hide();
}

void ReportsPage::dropResult()
{
    m_result = browse::ResultIndex{};
    m_pageRows = browse::ResultSet{};
    m_resultOwnPlanet.clear();
    m_table->clearPage();
    m_filters->resultCount->setText(QStringLiteral("0"));
    m_pager.run(0);
    showPagingButtons();
    m_table->hide();
    setRunDue();
}

browse::QueryRequest ReportsPage::controls() const
{
    const ReportFilters& f = *m_filters;
    browse::QueryRequest c;
    c.selectionMode = browse::listAt<browse::Selection>(f.selection->currentIndex());
    c.selectionAmount = text(f.selectionAmount->text());
    c.timeMode = browse::listAt<browse::TimeWindow>(f.timeWindow->currentIndex());
    c.timeAmount = text(f.timeAmount->text());
    c.filterKind = browse::listAt<browse::FilterKind>(f.filterKind->currentIndex());
    c.filterValue = text(f.filterValue->currentText());
    c.sortKey = browse::listAt<browse::SortKey>(f.sortKey->currentIndex());
    c.sortDirection = browse::listAt<browse::SortDirection>(f.sortDirection->currentIndex());
    c.ownPlanetText = text(f.ownPlanet->currentText());
    c.ownPlanetIndex = f.ownPlanet->currentIndex();
    c.latestOnly = f.latestOnly->isChecked();
    c.atArrival = f.atArrival->isChecked();
    return c;
}

bool ReportsPage::atArrival() const
{
    return m_filters->atArrival->isChecked();
}

void ReportsPage::build()
{
    ReportFilters& f = *m_filters;
    browse::QueryContext context;
    context.ownPlanets = m_session.ownPlanets;
    context.universe = text(m_session.universeNumber);
    context.hourOffset = m_session.hourOffset;
    context.now = toDateTime(m_ports.clock.now());

    browse::BuildResult result = browse::buildQuery(controls(), context, m_state);
    m_state = std::move(result.state);
    setBackColour(f.runButton, kGreen);
    f.description->setText(QString::fromStdString(result.description));
    if (result.timeAmountVisible)
        f.timeAmount->setVisible(*result.timeAmountVisible);
    if (result.selectionAmountVisible)
        f.selectionAmount->setVisible(*result.selectionAmountVisible);
    if (result.calendarPanelPlaced)
        m_frame3->move(calendarPosition());
    // The repairs come last: each edit runs Build once more with the repaired text.
    if (result.timeAmountText)
        f.timeAmount->setText(QString::fromStdString(*result.timeAmountText));
    if (result.selectionAmountText)
        f.selectionAmount->setText(QString::fromStdString(*result.selectionAmountText));
}

void ReportsPage::filterKindChanged()
{
    ReportFilters& f = *m_filters;
    const std::optional<browse::FilterKind> kind = browse::listAt<browse::FilterKind>(f.filterKind->currentIndex());
    std::optional<std::vector<std::string>> values;
    try {
        const std::string universe = text(m_session.universeNumber);
        if (m_session.server)
            runServerCall(this, [&, server = m_session.server] {
                values = browse::filterValues(storage::ServerReportStore(*server), kind, universe);
            });
        else
            values = browse::filterValues(m_session.database, kind, universe);
    } catch (const std::exception&) {
        values = std::vector<std::string>{}; // an unreadable archive offers no values
    }
    {
        const QSignalBlocker quiet(f.filterValue);
        if (values) {
            f.filterValue->clear();
            for (const auto& v : *values)
                f.filterValue->addItem(QString::fromStdString(v));
            f.filterValue->setCurrentIndex(-1); // the user picks the value
            f.filterValue->show();
        } else if (kind == browse::FilterKind::None) {
            f.filterValue->hide();
            f.filterValue->clear();
        }
    }
    build();
}

void ReportsPage::run()
{
    m_table->show();
    build();
    load();
    m_table->setResult(m_result);
    m_pager.run(static_cast<std::int64_t>(m_result.size()));
    render();
    pageLayout();
    setBackColour(m_filters->runButton, kRed);
}

void ReportsPage::load()
{
    const QComboBox* ownPlanet = m_filters->ownPlanet;
    const int index = ownPlanet->currentIndex();
    const storage::OwnPlanetRow* own = index >= 0 && static_cast<std::size_t>(index) < m_session.ownPlanets.size()
                                           ? &m_session.ownPlanets[static_cast<std::size_t>(index)]
                                           : nullptr;
    browse::RunOutcome outcome;
    QString serverFailure; // the alliance archive's own message ("Нет связи с архивом альянса: …")
    {
        BusyCursor busy;
        try {
            // The loot per hour follows the universe's stored speed and drives, as the calculator does.
            const storage::UniverseRow& u = m_session.universe;
            // "К прилёту": now is the clock plus the hour offset, as the time windows take them.
            std::optional<browse::ArrivalClock> arrival;
            if (m_filters->atArrival->isChecked())
                arrival = browse::ArrivalClock{toDateTime(m_ports.clock.now()), m_session.hourOffset};
            const auto key = browse::listAt<browse::SortKey>(m_filters->sortKey->currentIndex());
            const auto direction = browse::listAt<browse::SortDirection>(m_filters->sortDirection->currentIndex());
            const browse::RaidSetting raid{u.speed, u.jetDrive, u.impulseDrive, u.hyperspaceDrive};
            // While the alliance archive is connected the list is of its reports.
            // One call at a time on the connection, off the interface thread.
            if (m_session.server)
                runServerCall(this, [&, server = m_session.server] {
                    outcome = browse::runServerResult(*server, m_state, own, key, direction, raid, arrival);
                });
            else
                outcome = browse::runResult(m_session.database, m_state, own, key, direction, raid, arrival);
        } catch (const storage::ServerError& e) {
            serverFailure = QString::fromStdString(e.what());
            outcome.ok = false;
        } catch (const std::exception&) {
            outcome.ok = false;
        }
    }
    if (outcome.ok && outcome.result.size() > 0) {
        m_result = std::move(outcome.result);
        m_resultOwnPlanet = ownPlanet->currentText();
        m_filters->resultCount->setText(QString::number(static_cast<qulonglong>(m_result.size())));
        return;
    }
    m_result = browse::ResultIndex{};
    m_pageRows = browse::ResultSet{};
    m_resultOwnPlanet.clear();
    m_table->clearPage();
    m_filters->resultCount->setText(QStringLiteral("0"));
    m_table->hide();
    m_ports.prompter.inform(serverFailure.isEmpty() ? QStringLiteral("Не удалось обнаружить докладов.") : serverFailure,
                            kWarningTitle);
}

void ReportsPage::nextPage()
{
    m_pager.next();
    render();
    pageLayout();
}

void ReportsPage::previousPage()
{
    m_pager.previous();
    render();
    pageLayout();
}

void ReportsPage::render()
{
    const std::vector<std::int64_t> rows = m_pager.render();
    browse::PageRows page;
    ReportTableModel::Figures figures;
    if (!rows.empty()) {
        try {
            const auto first = static_cast<std::size_t>(rows.front());
            // The same page from either archive: the rows, then their arrows, which are a help, not the page:
            // an archive that cannot give them leaves them out.
            auto readFrom = [&](auto& source) {
                page = browse::readPage(source, m_result, first, rows.size());
                try {
                    figures.changes = browse::planetChanges(source, page.rows);
                } catch (const std::exception&) {
                    figures.changes.clear();
                }
            };
            if (m_session.server) {
                runServerCall(this, [&, server = m_session.server] { readFrom(*server); });
            } else {
                storage::Connection connection = storage::Connection::openExisting(m_session.database, true);
                readFrom(connection);
            }
            figures.filled = std::move(page.filled);
            figures.reportedOnly = std::move(page.reportedOnly);
            figures.loot = std::move(page.loot);
            figures.fullLoot = std::move(page.fullLoot);
        } catch (const std::exception&) {
            page = browse::PageRows{};
            figures = {};
            m_ports.prompter.inform(QStringLiteral("Не удалось прочитать доклады этой страницы."), kWarningTitle);
        }
    }
    m_table->clearPage(); // the model lets go of the old rows before they are replaced
    m_pageRows = std::move(page.rows);
    for (std::size_t i = 0; i < page.positions.size() && i < m_rowRecord.size(); ++i)
        m_rowRecord[i] = page.positions[i];
    m_table->showPage(m_pageRows, std::move(page.positions), std::move(figures));
    m_filters->firstShown->setText(QString::fromStdString(m_pager.firstShownText()));
    m_filters->lastShown->setText(QString::fromStdString(m_pager.lastShownText()));
}

void ReportsPage::pageLayout()
{
    m_pager.layout(browse::Pager::pageSizeFor(m_table->areaHeight(), m_table->rowHeight()));
    showPagingButtons();
}

void ReportsPage::showPagingButtons()
{
    auto show = [](QPushButton* b, bool enabled) {
        b->setEnabled(enabled);
        setBackColour(b, enabled ? kGreen : buttonFace(b));
    };
    show(m_filters->previousButton, m_pager.previousEnabled());
    show(m_filters->nextButton, m_pager.nextEnabled());
    m_previousKey->setEnabled(m_pager.previousEnabled());
    m_nextKey->setEnabled(m_pager.nextEnabled());
}

void ReportsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    pageLayout();
}

bool ReportsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The filters grow when the time box appears or the description takes another line: the open calendar
    // panel moves down with them, so it never covers them.
    if (watched == m_filters && event->type() == QEvent::Resize && m_frame3->isVisible())
        m_frame3->move(calendarPosition());
    if (event->type() == QEvent::KeyPress && m_runBoxes.contains(static_cast<QWidget*>(watched))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportsPage::headerClicked(int column)
{
    ReportFilters& f = *m_filters;
    const std::optional<browse::SortKey> chosen = sortKeyOfColumn(column);
    const int key = chosen ? positionOf(*chosen) : -1;
    if (key < 0) {
        showSortIndicator(); // the header's own click moved the indicator; the lists have not changed
        return;
    }
    if (f.sortKey->currentIndex() == key) {
        const bool up = f.sortDirection->currentIndex() == positionOf(browse::SortDirection::Ascending);
        f.sortDirection->setCurrentIndex(
            positionOf(up ? browse::SortDirection::Descending : browse::SortDirection::Ascending));
    } else {
        f.sortKey->setCurrentIndex(key);
    }
    showSortIndicator();
    run();
}

void ReportsPage::showSortIndicator()
{
    const ReportFilters& f = *m_filters;
    QHeaderView* header = m_table->view()->horizontalHeader();
    const std::optional<browse::SortKey> key = browse::listAt<browse::SortKey>(f.sortKey->currentIndex());
    const int column = columnOfSortKey(key);
    if (column < 0 || f.sortDirection->currentIndex() < 0) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    bool ascending =
        browse::listAt<browse::SortDirection>(f.sortDirection->currentIndex()) == browse::SortDirection::Ascending;
    // The player and mark orders pair the other way round: "По возрастанию" runs from Я to А.
    if (key == browse::SortKey::Players || key == browse::SortKey::Marks)
        ascending = !ascending;
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QPoint ReportsPage::calendarPosition() const
{
    // Under the filter frames, at the left of "За последние": it covers part of the list, none of the
    // controls it belongs to.
    const QWidget* time = m_filters->findChild<QWidget*>(QStringLiteral("timeFrame"));
    const int left = time ? time->mapTo(this, QPoint(0, 0)).x() : 0;
    return {left, m_filters->geometry().bottom() + 2};
}

void ReportsPage::openCalendar()
{
    m_filters->timeWindow->setCurrentIndex(positionOf(browse::TimeWindow::Calendar));
    m_frame3->move(calendarPosition());
    m_frame3->show();
    m_frame3->raise();
}

void ReportsPage::saveCalendar(const QString& day)
{
    setBackColour(m_filters->runButton, kGreen);
    m_filters->timeAmount->setText(day);
}

void ReportsPage::cancelCalendar()
{
    m_filters->timeWindow->setCurrentIndex(positionOf(browse::TimeWindow::All));
}

} // namespace talvir::ui
