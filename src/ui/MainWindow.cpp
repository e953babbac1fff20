// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include "browse/AddedBy.h"
#include "browse/OlderSections.h"
#include "browse/PlanetReports.h"
#include "browse/RaidFigures.h"
#include "fleet/PlanetHistory.h"
#include "fleet/ReportDetail.h"
#include "storage/Archive.h"
#include "storage/DiskFiles.h"
#include "storage/ReportCopies.h"
#include "storage/ServerAddress.h"
#include "ui/AllianceLink.h"
#include "ui/AlliancePush.h"
#include "ui/ArchiveWait.h"
#include "ui/Guarded.h"
#include "ui/HelpWindow.h"
#include "ui/OldArchive.h"
#include "ui/Preferences.h"
#include "ui/ServerCall.h"
#include "ui/UsageHelpWindow.h"
#include "ui/WindowPlacement.h"
#include "ui/dialogs/AllianceDialog.h"
#include "ui/dialogs/MarkDialog.h"
#include "ui/dialogs/PasswordDialog.h"
#include "ui/dialogs/PlanetHistoryWindow.h"
#include "ui/pages/IntakePage.h"
#include "ui/pages/ListExport.h"
#include "ui/pages/MarkedPage.h"
#include "ui/pages/ObjectNames.h"
#include "ui/pages/ReportsPage.h"
#include "ui/pages/SettingsPage.h"
#include "ui/pages/StatisticsPage.h"
#include "ui/pages/TransportPage.h"
#include "ui/pages/UniversePage.h"
#include "ui/ports/BusyCursor.h"
#include "ui/ports/LocalTime.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTabWidget>

#include <optional>
#include <system_error>

namespace talvir::ui {
namespace {

QWidget* emptyPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

// The smallest a page is laid out: below it, its tab scrolls. 480 high leaves the report list with its
// scroll bars whole in a window that fills a 1024 × 600 screen; a page whose own layout needs more (the
// universe tab) keeps that and scrolls.
constexpr QSize kPageMinimum(1000, 480);
constexpr QSize kFirstSize(1280, 860);

// A tab's page in a scroll area. The page shares one grid cell with a spacer of the least size, so the
// content is never smaller than that, nor smaller than the page's own layout needs.
QScrollArea* scrolled(QWidget* page)
{
    auto* content = new QWidget;
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addItem(
        new QSpacerItem(kPageMinimum.width(), kPageMinimum.height(), QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(page, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// The remembered choices of one archive: a group named after a hash of its canonical path (the same file
// reached by another path or link shares it), with the path itself kept beside for whoever reads the file.
QString archiveGroup(const std::filesystem::path& database)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(database, error);
    if (error)
        canonical = std::filesystem::absolute(database, error).lexically_normal();
    const QByteArray bytes = QByteArray::fromStdString(canonical.string());
    return QStringLiteral("archives/") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32));
}

const QString kPushUnavailable =
    QStringLiteral("Доступно, пока подключён архив альянса (\"Файл\" > \"Архив альянса…\").");

QString archivePathText(const std::filesystem::path& database)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(database, error);
    return QString::fromStdString((error ? database : canonical).string());
}

} // namespace

MainWindow::MainWindow(std::filesystem::path database, Ports ports, QWidget* parent)
    : QMainWindow(parent), m_ports(ports)
{
    m_session.database = std::move(database);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Талвирия"));
    // Small enough for any screen: the tabs scroll below their least size.
    setMinimumSize(480, 320);

    m_link = new AllianceLink(this);
    buildTabs();
    buildMenus();
    restorePlacement();
    startUp();
    reconnectAlliance();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QString::fromLatin1(objectName::kTabs));
    setCentralWidget(m_tabs);

    m_reports = new ReportsPage(m_session, m_ports);
    m_marked = new MarkedPage(m_session, m_ports);
    m_intake = new IntakePage(m_session, m_ports);
    m_settings = new SettingsPage(m_session, m_ports);
    m_universe = new UniversePage(m_session, m_ports);
    m_statistics = new StatisticsPage;
    m_transport = new TransportPage(m_session);

    m_tabs->addTab(scrolled(m_reports), QStringLiteral("Доклады"));
    m_tabs->addTab(scrolled(m_marked), QStringLiteral("Отмеченные"));
    m_tabs->addTab(scrolled(m_transport), QStringLiteral("Транспорт"));
    m_tabs->addTab(scrolled(m_statistics), QStringLiteral("Статистика"));
    m_tabs->addTab(scrolled(emptyPage("ChoiceTab")), QStringLiteral("Выбор"));
    m_tabs->addTab(scrolled(m_intake), QStringLiteral("Добавление"));
    m_tabs->addTab(scrolled(m_settings), QStringLiteral("Настройки"));
    m_tabs->addTab(scrolled(m_universe), QStringLiteral("Вселенная"));

    connect(m_universe, &UniversePage::tabsRequested, this, &MainWindow::setTabs);
    connect(m_reports, &ReportsPage::tabsRequested, this, &MainWindow::setTabs);
    connect(m_settings, &SettingsPage::defaultsChanged, m_reports,
            qOverload<const universe::ReportDefaults&>(&ReportsPage::applyDefaults));
    connect(m_reports, &ReportsPage::rowButtonPressed, this, &MainWindow::onReportRowButton);
    connect(m_reports, &ReportsPage::atArrivalChanged, m_marked, &MarkedPage::setAtArrival);
    m_marked->setAtArrival(m_reports->atArrival());
    // The report-list row marked last is lit; another page or result of the list puts the light out.
    connect(m_marked, &MarkedPage::listHighlightChanged, m_reports->table(), &ReportTable::setHighlightedSlot);
    connect(m_reports->table(), &ReportTable::pageReplaced, m_marked, &MarkedPage::clearListHighlight);
    connect(m_marked, &MarkedPage::entryButtonPressed, this, &MainWindow::onMarkedEntryButton);
    connect(m_universe, &UniversePage::universeLoaded, m_reports, &ReportsPage::onUniverseLoaded);
    // Selecting a universe hides the report list until the next query, as loading one does.
    connect(m_universe, &UniversePage::universeSelected, m_reports, &ReportsPage::onUniverseLoaded);
    connect(m_universe, &UniversePage::universeLoaded, this, &MainWindow::updateMarkedRaid);
    connect(m_universe, &UniversePage::universeSelected, this, &MainWindow::updateMarkedRaid);
    connect(m_statistics, &StatisticsPage::historyRequested, this, &MainWindow::openPlanetHistory);
    connect(m_universe, &UniversePage::universeSelected, this, &MainWindow::rememberUniverse);
    if (auto* ownPlanet = m_reports->findChild<QComboBox*>(QString::fromLatin1(objectName::kOwnPlanet)))
        connect(ownPlanet, &QComboBox::currentIndexChanged, this, &MainWindow::rememberOwnPlanet);

    // The status line under the tabs: what the last mark button did, and the alliance archive in use.
    statusBar()->setObjectName(QStringLiteral("statusLine"));
    m_serverStatus = new QLabel;
    m_serverStatus->setObjectName(QStringLiteral("serverStatus"));
    m_serverStatus->hide();
    statusBar()->addPermanentWidget(m_serverStatus);

    connect(m_link, &AllianceLink::stateChanged, this, &MainWindow::showAllianceState);
    connect(m_link, &AllianceLink::connectFailed, this,
            [this](const QString& message) { m_ports.prompter.inform(message, kWarningTitle); });
    m_passwordDialog = new PasswordDialog(this);
    connect(m_link, &AllianceLink::passwordRequested, this, [this](const QString& question) {
        placeOver(m_passwordDialog, this);
        m_passwordDialog->ask(question);
    });
    connect(m_passwordDialog, &PasswordDialog::answered, m_link, &AllianceLink::answerPassword);
}

std::optional<std::size_t> MainWindow::reportRowOfSlot(int slot) const
{
    return m_reports->pageRowOfSlot(slot);
}

void MainWindow::onReportRowButton(RowButton button, int slot)
{
    // A slot without a row does nothing.
    const std::optional<std::size_t> row = reportRowOfSlot(slot);
    if (!row)
        return;
    const browse::ResultSet& rows = m_reports->pageRows(); // the shown page's rows, read when it was shown
    switch (button) {
    case RowButton::MarkReport:
        // The origin is the planet the row's distance was measured from, even when Combo7 has changed since.
        updateMarkedRaid();
        showMarkStatus(m_marked->markFromList(slot, rows, *row, m_reports->resultOwnPlanetText()), rows, *row);
        break;
    case RowButton::Transport:
    case RowButton::Statistics:
        // Both buttons fill the same detail; only the tab in front differs.
        setTabs({0, 1, 2, 3}, button == RowButton::Transport ? 2 : 3);
        fillDetail(rows.copyRow(*row));
        break;
    case RowButton::PlayerMark:
        openMarkDialog(QString::fromStdString(std::string(rows.field(*row, 6))));
        break;
    }
}

void MainWindow::showMarkStatus(browse::MarkPress outcome, const browse::ResultSet& rows, std::size_t row)
{
    const QString coordinates = QStringLiteral("%1:%2:%3")
                                    .arg(QString::fromStdString(std::string(rows.field(row, RowField::GalaxyID))),
                                         QString::fromStdString(std::string(rows.field(row, RowField::SolarsystemID))),
                                         QString::fromStdString(std::string(rows.field(row, RowField::PlanetID))));
    switch (outcome) {
    case browse::MarkPress::Added:
        statusBar()->showMessage(QStringLiteral("Доклад отмечен: ") + coordinates);
        break;
    case browse::MarkPress::TakenBack:
        statusBar()->showMessage(QStringLiteral("Доклад убран из отмеченных: ") + coordinates);
        break;
    case browse::MarkPress::LimitReached: // the message box says why; the line keeps the last mark
    case browse::MarkPress::NoRow:
        break;
    }
}

void MainWindow::openMarkDialog(const QString& nickname)
{
    if (!m_markDialog) {
        m_markDialog = new MarkDialog(m_session, m_ports.prompter, this);
        // A mark given or deleted changed stored reports: the shown list is out of date.
        connect(m_markDialog, &MarkDialog::marksChanged, m_reports, &ReportsPage::setRunDue);
    }
    placeOver(m_markDialog, this);
    m_markDialog->openFor(nickname);
}

void MainWindow::fillDetail(const RowCopy& row)
{
    // Peredacha: the own planet chosen on the reports tab (none when nothing valid is chosen), the universe's
    // stored drive levels and speed (what is typed on the universe tab counts once it is saved), as the list's
    // loot per hour and the calculator take them.
    std::optional<fleet::OwnPlanet> own;
    const int index = m_reports->ownPlanetIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < m_session.ownPlanets.size()) {
        const storage::OwnPlanetRow& p = m_session.ownPlanets[static_cast<std::size_t>(index)];
        own = fleet::OwnPlanet{p.galaxy, p.system, p.position, p.name};
    }
    // The sections the report lacks, from the newest older report of its planet in the archive in use; an
    // archive that cannot give them leaves those frames hidden, and the alliance archive says why. A report of the
    // alliance archive says who added it and when the server got it.
    std::vector<browse::FilledSections> filled;
    std::string added;
    const std::uint64_t call = ++m_detailCalls;
    try {
        if (m_session.server) {
            std::optional<storage::ReportAdded> by;
            runServerCall(m_statistics,
                          [&, server = m_session.server, universe = m_session.universeNumber.toStdString()] {
                              filled = browse::olderSections(*server, {browse::RowFields(row)});
                              by = browse::addedBy(*server, universe, row);
                          });
            if (by)
                added = fleet::addedLine(by->sender, DateTime::localFromSeconds(by->receivedSeconds));
        } else {
            storage::Connection connection = storage::Connection::openExisting(m_session.database, true);
            filled = browse::olderSections(connection, {browse::RowFields(row)});
        }
    } catch (const storage::ServerError& e) {
        filled.clear();
        m_ports.prompter.inform(QString::fromStdString(e.what()), kWarningTitle);
    } catch (const std::exception&) {
        filled.clear();
    }
    // Another detail asked for while the alliance archive answered has been shown: it stays.
    if (call != m_detailCalls)
        return;
    fleet::OlderReports older{};
    if (!filled.empty())
        for (std::size_t s = 0; s < older.size(); ++s)
            older[s] = filled[0].from[s].get();
    const storage::UniverseRow& u = m_session.universe;
    const fleet::ReportDetail detail =
        fleet::fillReportDetail(row, own, {u.jetDrive, u.impulseDrive, u.hyperspaceDrive}, u.speed, older);
    m_statistics->show(detail, added);
    // "Б. тр." of the row, as the lists show it: the large transports for its loot.
    const browse::LootFigures loot = browse::lootFigures(row[RowField::Metal], row[RowField::Crystal],
                                                         row[RowField::Deuterium], {}, {}, browse::RaidFlight{});
    m_transport->handOver(detail.inputs, detail.handover, loot.transports);
    m_detailRow = row;
}

void MainWindow::updateMarkedRaid()
{
    const storage::UniverseRow& u = m_session.universe;
    m_marked->setRaid({u.speed, u.jetDrive, u.impulseDrive, u.hyperspaceDrive});
}

void MainWindow::openPlanetHistory()
{
    if (!m_detailRow)
        return;
    const RowCopy row = *m_detailRow;
    guarded(m_ports.prompter, QStringLiteral("Не удалось прочитать историю планеты."), [&] {
        BusyCursor busy;
        const std::string universe = m_session.universeNumber.toStdString();
        std::vector<RowCopy> reports;
        if (m_session.server)
            runServerCall(m_statistics, [&, server = m_session.server] {
                reports = browse::planetReportsOf(*server, universe, row);
            });
        else
            reports = browse::planetReportsOf(m_session.database, universe, row);
        if (!m_historyWindow)
            m_historyWindow = new PlanetHistoryWindow(this);
        const DateTime now = localDateTime(m_ports.clock.now()).addSeconds(std::int64_t{m_session.hourOffset} * 3600);
        m_historyWindow->showHistory(QString::fromStdString(browse::planetTitle(row)),
                                     fleet::planetHistory(reports, m_session.universe.speed),
                                     browse::expectedSinceNewest(reports, now, m_session.universe.speed));
        placeOver(m_historyWindow, this);
        m_historyWindow->show();
        m_historyWindow->raise();
    });
}

void MainWindow::onMarkedEntryButton(MarkedButton button, const RowCopy& row)
{
    switch (button) {
    case MarkedButton::Detail:
    case MarkedButton::Transport:
        setTabs({0, 1, 2, 3}, button == MarkedButton::Transport ? 2 : 3);
        fillDetail(row);
        break;
    case MarkedButton::PlayerMark:
        openMarkDialog(QString::fromStdString(row[RowField::nic]));
        break;
    }
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, bool available)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(available);
    return action;
}

void MainWindow::buildMenus()
{
    namespace names = objectName;
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu(names::kFileMenu, QStringLiteral("Файл"));
    connect(addItem(file, names::kExportListItem, QStringLiteral("Экспорт списка…")), &QAction::triggered, this,
            [this] {
                guarded(m_ports.prompter, QStringLiteral("Не удалось экспортировать список."),
                        [&] { exportList(this, m_session.database, m_ports, m_reports->result()); });
            });
    m_compactItem = addItem(file, names::kCompactItem, QStringLiteral("Сжатие базы данных"));
    connect(m_compactItem, &QAction::triggered, this, &MainWindow::compactArchive);
    m_removeCopiesItem = addItem(file, names::kRemoveCopiesItem, QStringLiteral("Удалить повторы докладов"));
    connect(m_removeCopiesItem, &QAction::triggered, this, &MainWindow::removeReportCopies);
    // The tooltips say why an item is unavailable while the alliance archive is connected.
    file->setToolTipsVisible(true);
    connect(addItem(file, names::kConvertOldItem, QStringLiteral("Перенести старый архив…")), &QAction::triggered, this,
            &MainWindow::convertOldArchive);
    addItem(file, names::kCompactAndExitItem, QStringLiteral("Сжатие и выход"), false);
    file->addSeparator();
    connect(addItem(file, names::kAllianceItem, QStringLiteral("Архив альянса…")), &QAction::triggered, this,
            &MainWindow::openAllianceDialog);
    m_pushItem = addItem(file, "pushReports", QStringLiteral("Отправить доклады в архив альянса…"));
    connect(m_pushItem, &QAction::triggered, this, [this] {
        pushToAlliance(this, m_session.database, m_session.server, m_ports.prompter);
        m_reports->setRunDue(); // the alliance archive's reports changed
    });
    m_pushItem->setEnabled(false);
    m_pushItem->setToolTip(kPushUnavailable);
    file->addSeparator();
    QAction* exit = addItem(file, names::kExitItem, QStringLiteral("Выход"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* uni = menu(names::kUniverseMenu, QStringLiteral("Вселенная"));
    const auto modeItem = [this, uni](const char* name, const QString& caption, UniversePage::Mode mode) {
        connect(addItem(uni, name, caption), &QAction::triggered, this, [this, mode] {
            setTabs({7}, 7);
            m_universe->enterMode(mode);
        });
    };
    modeItem(names::kSelectUniverseItem, QStringLiteral("Выбор вселенной"), UniversePage::Mode::Select);
    modeItem(names::kChangeUniverseItem, QStringLiteral("Изменение вселенной"), UniversePage::Mode::Change);
    modeItem(names::kAddUniverseItem, QStringLiteral("Добавление вселенной"), UniversePage::Mode::Add);
    modeItem(names::kDeleteUniverseItem, QStringLiteral("Удаление вселенной"), UniversePage::Mode::Delete);

    QMenu* view = menu(names::kViewMenu, QStringLiteral("Просмотр"));
    connect(addItem(view, names::kViewReportsItem, QStringLiteral("Докдады")), &QAction::triggered, this, [this] {
        setTabs({0, 1, 2, 3}, 0);
    });
    // Both lists show their numbers in full, grouped, instead of "2 + [4]"; remembered for the next start.
    QAction* full = addItem(view, names::kFullNumbersItem, QStringLiteral("Полные числа"));
    full->setCheckable(true);
    connect(full, &QAction::toggled, this, [this](bool on) {
        openPreferences()->setValue(QStringLiteral("list/fullNumbers"), on);
        m_reports->table()->setFullNumbers(on);
        m_marked->setFullNumbers(on);
    });
    full->setChecked(openPreferences()->value(QStringLiteral("list/fullNumbers"), false).toBool());
    addItem(view, names::kViewLogsItem, QStringLiteral("Логи боев"), false);
    addItem(view, names::kViewScansItem, QStringLiteral("Сканы фаланги"), false);

    QMenu* add = menu(names::kAddMenu, QStringLiteral("Добавление"));
    connect(addItem(add, names::kAddReportsItem, QStringLiteral("Добавить доклады")), &QAction::triggered, this,
            [this] {
                setTabs({5}, 5);
                m_intake->showReportFrame();
            });
    // The statistics page is defined but not offered to the user.
    connect(addItem(add, names::kAddStatisticsItem, QStringLiteral("Добавить альянсовую статистику"), false),
            &QAction::triggered, this, [this] {
                setTabs({5}, 5);
                m_intake->showStatisticsFrame();
            });
    addItem(add, names::kAddLogItem, QStringLiteral("Добавить лог боя"), false);
    addItem(add, names::kAddScanItem, QStringLiteral("Добавить скан фаланги"), false);

    QMenu* calc = menu(names::kCalculationsMenu, QStringLiteral("Расчеты"));
    connect(addItem(calc, names::kFlightTimeItem, QStringLiteral("Время полета")), &QAction::triggered, this, [this] {
        setTabs({0, 1, 2, 3}, 2);
    });

    QMenu* settings = menu(names::kSettingsMenu, QStringLiteral("Настройки"));
    connect(addItem(settings, names::kReportDefaultsItem, QStringLiteral("Настройки докладов")), &QAction::triggered,
            this, [this] { m_settings->openReportDefaults(); });
    connect(addItem(settings, names::kTimeOffsetItem, QStringLiteral("Настройка времени")), &QAction::triggered, this,
            [this] { m_settings->openTimeOffset(); });

    QMenu* help = menu(names::kHelpMenu, QStringLiteral("Справка"));
    QAction* usage = addItem(help, names::kUsageHelpItem, QStringLiteral("Как пользоваться"));
    usage->setShortcut(QKeySequence(Qt::Key_F1));
    connect(usage, &QAction::triggered, this, [this] {
        // One guide for the run, a window of its own beside this one.
        auto* guide = findChild<UsageHelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!guide)
            guide = new UsageHelpWindow(this);
        guide->open();
    });
    connect(addItem(help, names::kAboutItem, QStringLiteral("О программе")), &QAction::triggered, this,
            &MainWindow::openHelp);
}

void MainWindow::setTabs(const QList<int>& enabled, int front)
{
    for (int i = 0; i < kTabCount; ++i)
        m_tabs->setTabEnabled(i, enabled.contains(i));
    if (front >= 0 && front < kTabCount)
        m_tabs->setCurrentIndex(front);
}

void MainWindow::startUp()
{
    setTabs({7}, 7);
    m_universe->fillWelcomeText();
    m_reports->initialise();
    m_marked->loadStored();
    m_universe->uniLoad();
    m_settings->makeProperties();
    m_reports->resetQuery();
    restoreUniverse();
}

void MainWindow::restorePlacement()
{
    const auto prefs = openPreferences();
    const QRect kept = prefs->value(QStringLiteral("window/geometry")).toRect();
    if (kept.isValid()) {
        // Brought inside the screen at the first show, when its frame is known (keepOnScreen).
        setGeometry(kept);
        if (prefs->value(QStringLiteral("window/maximized"), false).toBool())
            setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(screen ? kFirstSize.boundedTo(screen->availableGeometry().size()) : kFirstSize);
}

void MainWindow::rememberPlacement() const
{
    const auto prefs = openPreferences();
    const bool maximized = isMaximized() || isFullScreen();
    prefs->setValue(QStringLiteral("window/geometry"), maximized ? normalGeometry() : geometry());
    prefs->setValue(QStringLiteral("window/maximized"), maximized);
}

void MainWindow::restoreUniverse()
{
    const auto prefs = openPreferences();
    const QString group = archiveGroup(m_session.database);
    // Read before the selection below stores its own choice over them.
    const QString universe = prefs->value(group + QStringLiteral("/universe")).toString();
    const QString ownPlanet = prefs->value(group + QStringLiteral("/ownPlanet")).toString();
    if (!m_universe->chooseAndSelect(universe))
        return;
    auto* planets = m_reports->findChild<QComboBox*>(QString::fromLatin1(objectName::kOwnPlanet));
    const int index = planets && !ownPlanet.isEmpty() ? planets->findText(ownPlanet, Qt::MatchExactly) : -1;
    if (index >= 0)
        planets->setCurrentIndex(index);
}

void MainWindow::rememberUniverse() const
{
    const auto prefs = openPreferences();
    const QString group = archiveGroup(m_session.database);
    prefs->setValue(group + QStringLiteral("/path"), archivePathText(m_session.database));
    prefs->setValue(group + QStringLiteral("/universe"), m_session.universeNumber);
    prefs->setValue(group + QStringLiteral("/ownPlanet"), m_reports->ownPlanetText());
}

void MainWindow::rememberOwnPlanet() const
{
    // Only a planet of the universe remembered for this archive: one of a universe looked at without
    // selecting it would be a planet of another universe.
    const auto prefs = openPreferences();
    const QString group = archiveGroup(m_session.database);
    if (m_reports->ownPlanetIndex() < 0 ||
        prefs->value(group + QStringLiteral("/universe")).toString() != m_session.universeNumber)
        return;
    prefs->setValue(group + QStringLiteral("/ownPlanet"), m_reports->ownPlanetText());
}

void MainWindow::openHelp()
{
    // A child window: it never blocks this one and ends with the program.
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setDatabaseFile(m_session.database);
    }
    m_help->open();
}

void MainWindow::holdArchiveLock(storage::ArchiveLock lock)
{
    m_archiveLock = std::move(lock);
}

void MainWindow::compactArchive()
{
    // Every operation has released its connection by now, so the file can be moved; the window's own hold
    // on the archive goes for the compaction, which takes the lock alone.
    const bool held = m_archiveLock.held();
    m_archiveLock.release();
    storage::CompactionResult result;
    {
        BusyCursor busy;
        storage::DiskFiles disk;
        result = storage::compactArchive(m_session.database, disk);
    }
    bool busyAfter = false;
    if (held) {
        ArchiveWait wait(this);
        m_archiveLock = storage::ArchiveLock::take(m_session.database, storage::ArchiveLock::Kind::Shared,
                                                   storage::lockWaitMs(), wait.hook());
        busyAfter = m_archiveLock.state() == storage::ArchiveLock::State::Busy;
    }
    m_ports.prompter.inform(QString::fromStdString(result.message),
                            result.ok ? QStringLiteral("Сообщение") : kWarningTitle);
    // Another program's compaction began in between and outlasted the wait: the window goes on without
    // its hold, as where no lock file can be made.
    if (busyAfter)
        m_ports.prompter.inform(QString::fromUtf8(storage::kCompactionInProgress), kWarningTitle);
}

void MainWindow::removeReportCopies()
{
    guarded(m_ports.prompter, QString::fromUtf8(storage::kCopyRemovalFailed), [&] {
        storage::CopyRemovalPlan plan;
        {
            BusyCursor busy;
            plan = storage::planCopyRemoval(m_session.database);
        }
        if (plan.copies > 0 && m_ports.prompter.ask(QString::fromStdString(plan.question), QString()) != Answer::Ok)
            return;
        std::int64_t removed = 0;
        {
            BusyCursor busy;
            removed = storage::removeReportCopies(m_session.database);
        }
        const std::string done = plan.copies > 0 || removed > 0 ? storage::copiesRemovedMessage(removed) : plan.nothing;
        m_ports.prompter.inform(QString::fromStdString(done), kWarningTitle);
        // The shown list may hold rows that are gone now.
        if (removed > 0)
            m_reports->setRunDue();
    });
}

void MainWindow::convertOldArchive()
{
    if (!m_ports.files)
        return;
    const QString folder = QString::fromStdString(m_session.database.parent_path().string());
    const QString chosen = m_ports.files->openFileName(QStringLiteral("Перенести старый архив"), folder,
                                                       QStringLiteral("Архивы Access (*.mdb);;Все файлы (*)"));
    if (chosen.isEmpty())
        return;
    if (!convertIntoArchive(QFile::encodeName(chosen).toStdString(), m_session.database, m_ports.prompter, this))
        return;
    // New universes, own planets and marks: the universe tab loads them as after a change there.
    m_universe->uniLoad();
    m_reports->setRunDue();
}

void MainWindow::openAllianceDialog()
{
    if (!m_allianceDialog) {
        m_allianceDialog = new AllianceDialog(*m_link, this);
        m_allianceDialog->setAddress(openPreferences()->value(QStringLiteral("alliance/address")).toString());
        placeOver(m_allianceDialog, this);
    }
    m_allianceDialog->show();
    m_allianceDialog->raise();
    m_allianceDialog->activateWindow();
}

void MainWindow::connectAlliance(const QString& address)
{
    m_link->disconnectNow();
    m_link->connectTo(address);
}

void MainWindow::reconnectAlliance()
{
    const auto prefs = openPreferences();
    const QString address = prefs->value(QStringLiteral("alliance/address")).toString();
    if (prefs->value(QStringLiteral("alliance/connected"), false).toBool() && !address.isEmpty())
        m_link->connectTo(address);
}

void MainWindow::showAllianceState()
{
    const AllianceLink::State state = m_link->state();
    if (state == AllianceLink::State::Connecting) {
        // The address of the attempt, remembered without its password, whatever the attempt's outcome.
        if (!m_link->address().isEmpty())
            openPreferences()->setValue(QStringLiteral("alliance/address"), m_link->address());
        setCursor(Qt::BusyCursor);
        return;
    }
    unsetCursor();
    m_passwordDialog->withdraw();
    // A lost connection keeps the alliance archive in use: the next call connects again, nothing goes local.
    const bool connected = state == AllianceLink::State::Connected || state == AllianceLink::State::Lost;
    m_session.server = m_link->connection();
    const QString name =
        m_link->displayName() + (state == AllianceLink::State::Lost ? QStringLiteral(" — нет связи") : QString());
    setWindowTitle(connected ? QStringLiteral("Талвирия — Архив альянса: ") + name : QStringLiteral("Талвирия"));
    m_serverStatus->setText(connected ? QStringLiteral("Архив альянса: ") + name : QString());
    m_serverStatus->setVisible(connected);
    m_compactItem->setEnabled(!connected);
    m_compactItem->setToolTip(connected ? QStringLiteral("Пока подключён архив альянса, сжатие недоступно: оно "
                                                         "только для локального файла, а сервер обслуживает его "
                                                         "администратор.")
                                        : QString());
    m_pushItem->setEnabled(connected);
    m_pushItem->setToolTip(connected ? QString() : kPushUnavailable);
    m_intake->setServerInUse(connected);
    m_removeCopiesItem->setEnabled(!connected);
    m_removeCopiesItem->setToolTip(connected ? QStringLiteral("Пока подключён архив альянса, удалять повторы не "
                                                              "нужно: его ключ с самого начала не пускает повторы "
                                                              "докладов.")
                                             : QString());
    // Another archive in use: the loaded result was read from the one before.
    if (connected != m_serverInUse) {
        m_serverInUse = connected;
        m_reports->dropResult();
        m_marked->archiveChanged();
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        keepOnScreen(this);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    rememberPlacement();
    openPreferences()->setValue(QStringLiteral("alliance/connected"),
                                m_link->state() == AllianceLink::State::Connected ||
                                    m_link->state() == AllianceLink::State::Lost);
    // The settings dialogs and the mark dialog close with the main window; the help window is left to end
    // with the program.
    m_settings->closeDialogs();
    if (m_markDialog)
        m_markDialog->close();
    if (m_allianceDialog)
        m_allianceDialog->close();
    m_passwordDialog->close();
    event->accept();
}

} // namespace talvir::ui
