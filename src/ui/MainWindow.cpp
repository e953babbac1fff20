#include "ui/MainWindow.h"

#include "storage/Archive.h"
#include "storage/DiskFiles.h"
#include "ui/HelpWindow.h"
#include "ui/pages/IntakePage.h"
#include "ui/pages/ReportsPage.h"
#include "ui/pages/SettingsPage.h"
#include "ui/pages/UniversePage.h"
#include "ui/ports/BusyCursor.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTabWidget>

namespace talvir::ui {
namespace {

QWidget* emptyPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

MainWindow::MainWindow(std::filesystem::path database, Ports ports, QWidget* parent)
    : QMainWindow(parent), m_ports(ports)
{
    m_session.database = std::move(database);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Талвирия"));
    resize(1280, 860);
    setMinimumSize(960, 640);

    buildTabs();
    buildMenus();
    startUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    setCentralWidget(m_tabs);

    m_reports = new ReportsPage(m_session, m_ports);
    m_intake = new IntakePage(m_session, m_ports);
    m_settings = new SettingsPage(m_session, m_ports, *m_reports);
    m_universe = new UniversePage(m_session, m_ports);

    m_tabs->addTab(m_reports, QStringLiteral("Доклады"));
    // The marked list, the transport calculator and the report detail get their pages in later work.
    m_tabs->addTab(emptyPage("MarkedTab"), QStringLiteral("Отмеченные"));
    m_tabs->addTab(emptyPage("TransportTab"), QStringLiteral("Транспорт"));
    m_tabs->addTab(emptyPage("StatisticsTab"), QStringLiteral("Статистика"));
    m_tabs->addTab(emptyPage("ChoiceTab"), QStringLiteral("Выбор"));
    m_tabs->addTab(m_intake, QStringLiteral("Добавление"));
    m_tabs->addTab(m_settings, QStringLiteral("Настройки"));
    m_tabs->addTab(m_universe, QStringLiteral("Вселенная"));

    connect(m_universe, &UniversePage::tabsRequested, this, &MainWindow::setTabs);
    connect(m_reports, &ReportsPage::tabsRequested, this, &MainWindow::setTabs);
    connect(m_reports, &ReportsPage::rowButtonPressed, this, &MainWindow::onReportRowButton);
    connect(m_universe, &UniversePage::universeLoaded, m_reports, &ReportsPage::onUniverseLoaded);
    // Selecting a universe hides the report list until the next query, as loading one does.
    connect(m_universe, &UniversePage::universeSelected, m_reports, &ReportsPage::onUniverseLoaded);
}

void MainWindow::onReportRowButton(RowButton button, int slot)
{
    (void)slot;
    switch (button) {
    case RowButton::MarkReport:
        break;
    case RowButton::Transport:
        setTabs({0, 1, 2, 3}, 2);
        break;
    case RowButton::Statistics:
        setTabs({0, 1, 2, 3}, 3);
        break;
    case RowButton::PlayerMark:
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
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("file", QStringLiteral("Файл"));
    connect(addItem(file, "compactdb", QStringLiteral("Сжатие базы данных")), &QAction::triggered, this,
            &MainWindow::compactArchive);
    addItem(file, "OptimExit", QStringLiteral("Сжатие и выход"), false);

    QMenu* uni = menu("UniMenu", QStringLiteral("Вселенная"));
    const auto modeItem = [this, uni](const char* name, const QString& caption, UniversePage::Mode mode) {
        connect(addItem(uni, name, caption), &QAction::triggered, this, [this, mode] {
            setTabs({7}, 7);
            m_universe->enterMode(mode);
        });
    };
    modeItem("SelectUni", QStringLiteral("Выбор вселенной"), UniversePage::Mode::Select);
    modeItem("ChangeUni", QStringLiteral("Изменение вселенной"), UniversePage::Mode::Change);
    modeItem("NewUni", QStringLiteral("Добавление вселенной"), UniversePage::Mode::Add);
    modeItem("DeleteUni", QStringLiteral("Удаление вселенной"), UniversePage::Mode::Delete);

    QMenu* view = menu("View", QStringLiteral("Просмотр"));
    connect(addItem(view, "ViewDoc", QStringLiteral("Докдады")), &QAction::triggered, this,
            [this] { setTabs({0, 1, 2, 3}, 0); });
    addItem(view, "ViewLog", QStringLiteral("Логи боев"), false);
    addItem(view, "ViewFal", QStringLiteral("Сканы фаланги"), false);

    QMenu* add = menu("New", QStringLiteral("Добавление"));
    connect(addItem(add, "NewDoc", QStringLiteral("Добавить доклады")), &QAction::triggered, this, [this] {
        setTabs({5}, 5);
        m_intake->showReportFrame();
    });
    // The statistics page is defined but not offered to the user.
    connect(addItem(add, "NewStat", QStringLiteral("Добавить альянсовую статистику"), false), &QAction::triggered,
            this, [this] {
                setTabs({5}, 5);
                m_intake->showStatisticsFrame();
            });
    addItem(add, "NewLog", QStringLiteral("Добавить лог боя"), false);
    addItem(add, "NewScan", QStringLiteral("Добавить скан фаланги"), false);

    QMenu* calc = menu("Calc", QStringLiteral("Расчеты"));
    connect(addItem(calc, "CalcFleetTime", QStringLiteral("Время полета")), &QAction::triggered, this,
            [this] { setTabs({0, 1, 2, 3}, 2); });

    QMenu* settings = menu("nastr", QStringLiteral("Настройки"));
    connect(addItem(settings, "nastrDoc", QStringLiteral("Настройки докладов")), &QAction::triggered, this,
            [this] { m_settings->openReportDefaults(); });
    connect(addItem(settings, "TimePropities", QStringLiteral("Настройка времени")), &QAction::triggered, this,
            [this] { m_settings->openTimeOffset(); });

    QMenu* help = menu("spravka", QStringLiteral("Справка"));
    connect(addItem(help, "News", QStringLiteral("О программе")), &QAction::triggered, this, &MainWindow::openHelp);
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
    m_universe->uniLoad();
    m_settings->makeProperties();
    m_reports->resetQuery();
}

void MainWindow::openHelp()
{
    // A child window: it never blocks this one and ends with the program.
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->open();
}

void MainWindow::compactArchive()
{
    // Every operation has released its connection by now, so the file can be moved.
    storage::CompactionResult result;
    {
        BusyCursor busy;
        storage::DiskFiles disk;
        result = storage::compactArchive(m_session.database, disk);
    }
    m_ports.prompter.inform(QString::fromStdString(result.message),
                            result.ok ? QStringLiteral("Сообщение") : kWarningTitle);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The settings dialogs close with the main window; the help window is left to end with the program.
    m_settings->closeDialogs();
    event->accept();
}

} // namespace talvir::ui
