// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/UniversePage.h"

#include "ui/TextBreaks.h"
#include "ui/pages/ObjectNames.h"
#include "ui/pages/WelcomeText.h"
#include "ui/ports/BusyCursor.h"
#include "universe/UniverseEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace talvir::ui {

namespace {

const QList<int> kUniverseTabOnly{7};
constexpr int kUniverseTab = 7;

QLineEdit* lineEdit(const QString& name, QWidget* parent, int width = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (width > 0)
        box->setMaximumWidth(width);
    return box;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}
std::string text(const QLineEdit* box)
{
    return box->text().toStdString();
}

// Writes only a changed text, so a box the rules left alone keeps its cursor.
void setText(QLineEdit* box, const std::string& value)
{
    const QString shown = qt(value);
    if (box->text() != shown)
        box->setText(shown);
}

using GridRow = std::array<QLineEdit*, 4>; // galaxy, system, position, name

void showRow(const GridRow& boxes, const storage::OwnPlanetRow& planet)
{
    setText(boxes[0], planet.galaxy);
    setText(boxes[1], planet.system);
    setText(boxes[2], planet.position);
    setText(boxes[3], planet.name);
}

// Shows an operation's message; true when it went through.
bool report(Prompter& prompter, const universe::Outcome& outcome)
{
    if (!outcome.text.empty())
        prompter.inform(qt(outcome.text), qt(outcome.title));
    return outcome.kind == universe::Outcome::Kind::Done;
}

} // namespace

struct UniversePage::Controls
{
    QLineEdit* number = nullptr;   // Text24
    QComboBox* selector = nullptr; // Combo8
    QLineEdit* speed = nullptr;    // Text26
    QCheckBox* redesign = nullptr; // Check1
    std::array<GridRow, universe::kGridRows> grid{};
    QLineEdit* jetDrive = nullptr;
    QLineEdit* impulseDrive = nullptr;
    QLineEdit* hyperspaceDrive = nullptr;
    QPushButton* add = nullptr;
    QPushButton* change = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* select = nullptr;
    QPlainTextEdit* welcome = nullptr;
    std::vector<storage::UniverseRow> uniList; // UniList: entry k is item k of the selector
};

UniversePage::UniversePage(Session& session, Ports& ports, QWidget* parent)
    : QWidget(parent), m_session(session), m_ports(ports), m_ui(std::make_unique<Controls>())
{
    setObjectName(QStringLiteral("UniversePage"));
    Controls& ui = *m_ui;

    QWidget* numberFrame = buildNumberFrame();
    QWidget* settingsFrame = buildSettingsFrame();
    QWidget* planetsFrame = buildPlanetsFrame();
    QWidget* drivesFrame = buildDrivesFrame();
    QLayout* actions = buildActionButtons();

    // Kept for the arrangement of the tab; it has no settings of its own yet and stays hidden.
    auto* extraFrame = new QGroupBox(QStringLiteral("Дополнительные настройки для данной вселенной"), this);
    extraFrame->setObjectName(QStringLiteral("extraSettingsFrame"));
    extraFrame->hide();

    ui.welcome = new QPlainTextEdit(this);
    ui.welcome->setObjectName(QStringLiteral("welcomeText"));
    ui.welcome->setReadOnly(true);

    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(numberFrame);
    top->addWidget(settingsFrame);
    top->addStretch();
    left->addLayout(top);
    left->addWidget(planetsFrame);
    left->addLayout(actions);
    auto* right = new QVBoxLayout;
    right->addWidget(drivesFrame);
    right->addWidget(extraFrame);
    right->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(ui.welcome, 1);

    showMode(true, ui.add);

    connect(ui.selector, &QComboBox::activated, this, [this] { loadChosen(); });
    // Intake reads the flag at the moment of its press, so every toggle counts at once.
    connect(ui.redesign, &QCheckBox::toggled, this, [this](bool on) { m_session.redesign = on; });
    connect(ui.add, &QPushButton::clicked, this, &UniversePage::insertUniverse);
    connect(ui.change, &QPushButton::clicked, this, &UniversePage::updateUniverse);
    connect(ui.remove, &QPushButton::clicked, this, &UniversePage::deleteUniverse);
    connect(ui.select, &QPushButton::clicked, this, &UniversePage::selectUniverse);
}

QWidget* UniversePage::buildNumberFrame()
{
    Controls& ui = *m_ui;
    // "Номер вселенной": the number box and the selector share one place; one of them is shown.
    auto* numberFrame = new QGroupBox(QStringLiteral("Номер вселенной"), this);
    numberFrame->setObjectName(QStringLiteral("numberFrame"));
    ui.number = lineEdit(QString::fromLatin1(objectName::kUniverseNumber), numberFrame);
    ui.selector = new QComboBox(numberFrame);
    ui.selector->setObjectName(QString::fromLatin1(objectName::kUniverseSelector));
    ui.select = button("selectUniverseButton", QStringLiteral("Выбрать вселенную"), numberFrame);
    auto* numberLayout = new QGridLayout(numberFrame);
    numberLayout->addWidget(ui.number, 0, 0);
    numberLayout->addWidget(ui.selector, 0, 0);
    numberLayout->addWidget(ui.select, 1, 0);
    // One size in every mode, so the frames beside and below it stay where they are when the mode changes:
    // the box and the selector share one size, and the hidden select button keeps its room.
    const int fieldHeight = std::max(ui.number->sizeHint().height(), ui.selector->sizeHint().height());
    for (QWidget* field : {static_cast<QWidget*>(ui.number), static_cast<QWidget*>(ui.selector)})
        field->setFixedSize(120, fieldHeight);
    QSizePolicy keepRoom = ui.select->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    ui.select->setSizePolicy(keepRoom);
    numberFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return numberFrame;
}

QWidget* UniversePage::buildSettingsFrame()
{
    Controls& ui = *m_ui;
    auto* settingsFrame = new QGroupBox(QStringLiteral("Настройки вселенной"), this);
    auto* speedLabel = new QLabel(QStringLiteral("Скорость вселенной"), settingsFrame);
    ui.speed = lineEdit(QString::fromLatin1(objectName::kUniverseSpeed), settingsFrame, 80);
    speedLabel->setBuddy(ui.speed);
    ui.redesign = new QCheckBox(QStringLiteral("Новая вселенная"), settingsFrame);
    ui.redesign->setObjectName(QString::fromLatin1(objectName::kRedesignFlag));
    auto* settingsLayout = new QGridLayout(settingsFrame);
    settingsLayout->addWidget(speedLabel, 0, 0);
    settingsLayout->addWidget(ui.speed, 0, 1);
    settingsLayout->addWidget(ui.redesign, 1, 0, 1, 2);
    return settingsFrame;
}

QWidget* UniversePage::buildPlanetsFrame()
{
    Controls& ui = *m_ui;
    auto* planetsFrame = new QGroupBox(QStringLiteral("Планеты игрока"), this);
    auto* grid = new QGridLayout(planetsFrame);
    grid->addWidget(new QLabel(QStringLiteral("Номер"), planetsFrame), 0, 0, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Координаты"), planetsFrame), 0, 1, 1, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Галактика"), planetsFrame), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Система"), planetsFrame), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Планета"), planetsFrame), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Название планеты или луны"), planetsFrame), 0, 4, 2, 1);
    static const char* const kColumns[] = {"gridGalaxy", "gridSystem", "gridPlanet", "gridName"};
    for (std::size_t row = 0; row < universe::kGridRows; ++row) {
        const QString n = QString::number(row + 1);
        grid->addWidget(new QLabel(n, planetsFrame), int(row) + 2, 0, Qt::AlignHCenter);
        for (std::size_t col = 0; col < 4; ++col) {
            auto* box = lineEdit(QString::fromLatin1(kColumns[col]) + n, planetsFrame, col < 3 ? 70 : 0);
            ui.grid[row][col] = box;
            grid->addWidget(box, int(row) + 2, int(col) + 1);
        }
    }
    grid->setColumnStretch(4, 1);
    return planetsFrame;
}

QWidget* UniversePage::buildDrivesFrame()
{
    Controls& ui = *m_ui;
    auto* drivesFrame = new QGroupBox(QStringLiteral("Технологии двигателей игрока"), this);
    auto* drives = new QGridLayout(drivesFrame);
    drives->addWidget(new QLabel(QStringLiteral("Тип двигателя"), drivesFrame), 0, 0);
    drives->addWidget(new QLabel(QStringLiteral("Уровень"), drivesFrame), 0, 1);
    const auto driveRow = [&](int row, const QString& caption, const QString& name) {
        auto* label = new QLabel(caption, drivesFrame);
        auto* box = lineEdit(name, drivesFrame, 60);
        label->setBuddy(box);
        drives->addWidget(label, row, 0);
        drives->addWidget(box, row, 1);
        return box;
    };
    ui.jetDrive = driveRow(1, QStringLiteral("Реактивный"), QStringLiteral("jetDriveLevel"));
    ui.impulseDrive = driveRow(2, QStringLiteral("Импульстный"), QStringLiteral("impulseDriveLevel"));
    ui.hyperspaceDrive = driveRow(3, QStringLiteral("Гипер"), QStringLiteral("hyperspaceDriveLevel"));
    drives->setRowStretch(4, 1);
    return drivesFrame;
}

QLayout* UniversePage::buildActionButtons()
{
    Controls& ui = *m_ui;
    // The add, change and delete buttons lie on one spot.
    ui.add = button("addUniverseButton", QStringLiteral("Добавить новую вселенную"), this);
    ui.change = button("changeUniverseButton", QStringLiteral("Изменить настройки вселенной"), this);
    ui.remove = button("deleteUniverseButton", QStringLiteral("Удаление вселенной"), this);
    auto* actions = new QGridLayout;
    for (QPushButton* b : {ui.add, ui.change, ui.remove}) {
        // The spot keeps its room in select mode too, when none of the three shows, so the text below stays put.
        QSizePolicy keep = b->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        b->setSizePolicy(keep);
        actions->addWidget(b, 0, 0);
    }
    actions->setColumnStretch(1, 1);
    return actions;
}

UniversePage::~UniversePage() = default;

void UniversePage::fillWelcomeText()
{
    const QStringList pieces = WelcomeText::pieces();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i == 0) {
            m_ui->welcome->setPlainText(displayText(pieces[i]));
        } else {
            QTextCursor end(m_ui->welcome->document());
            end.movePosition(QTextCursor::End);
            end.insertText(displayText(pieces[i]));
        }
    }
    m_ui->welcome->moveCursor(QTextCursor::Start);
}

void UniversePage::uniLoad()
{
    Controls& ui = *m_ui;
    const universe::UniverseEditor editor(m_session.database);
    const auto loaded = editor.loadUniverses();
    ui.uniList = loaded.value_or(std::vector<storage::UniverseRow>{});
    ui.selector->clear();
    for (const auto& row : ui.uniList)
        ui.selector->addItem(qt(row.number));

    if (!ui.uniList.empty()) {
        ui.selector->setCurrentIndex(0);
        loadChosen();
    } else {
        // Nothing to show: the boxes and the session hold no universe, not the one just deleted.
        clearBoxes();
        m_session.universeNumber.clear();
        m_session.universe = {};
        m_session.ownPlanets.clear();
        emit universeLoaded();
        if (loaded)
            m_ports.prompter.inform(QStringLiteral("Для начала работы добавьте новую вселенную!"), QString());
    }
    if (!loaded)
        m_ports.prompter.inform(QStringLiteral("Не удалось загрузить вселенные из базы данных."), kWarningTitle);

    emit tabsRequested(kUniverseTabOnly, kUniverseTab);
    if (ui.uniList.empty())
        showMode(true, ui.add);
    else
        showMode(false, ui.select);
}

void UniversePage::enterMode(Mode mode)
{
    Controls& ui = *m_ui;
    emit tabsRequested(kUniverseTabOnly, kUniverseTab);
    switch (mode) {
    case Mode::Add:
        showMode(true, ui.add);
        clearBoxes();
        ui.number->clear();
        break;
    case Mode::Change:
        showMode(false, ui.change);
        break;
    case Mode::Delete:
        showMode(false, ui.remove);
        break;
    case Mode::Select:
        showMode(false, ui.select);
        break;
    }
}

void UniversePage::showMode(bool numberBox, const QWidget* button)
{
    Controls& ui = *m_ui;
    ui.number->setVisible(numberBox);
    ui.selector->setVisible(!numberBox);
    for (QPushButton* b : {ui.add, ui.change, ui.remove, ui.select})
        b->setVisible(b == button);
}

void UniversePage::clearBoxes()
{
    Controls& ui = *m_ui;
    for (auto& row : ui.grid)
        for (QLineEdit* box : row)
            box->clear();
    for (QLineEdit* box : {ui.speed, ui.jetDrive, ui.impulseDrive, ui.hyperspaceDrive})
        box->clear();
}

void UniversePage::loadChosen()
{
    Controls& ui = *m_ui;
    const int index = ui.selector->currentIndex();
    if (index < 0 || std::size_t(index) >= ui.uniList.size())
        return;
    const storage::UniverseRow entry = ui.uniList[std::size_t(index)];

    // The whole grid, so no row typed for another universe passes for one of this universe's planets.
    clearBoxes();
    const auto planets = universe::UniverseEditor(m_session.database).loadOwnPlanets(entry.number);
    m_session.ownPlanets = planets.value_or(std::vector<storage::OwnPlanetRow>{});
    for (std::size_t k = 0; k < m_session.ownPlanets.size() && k < universe::kGridRows; ++k)
        showRow(ui.grid[k], m_session.ownPlanets[k]);
    // The universe's own values come from its entry even when it has no own planet stored.
    setText(ui.speed, entry.speed);
    setText(ui.jetDrive, entry.jetDrive);
    setText(ui.impulseDrive, entry.impulseDrive);
    setText(ui.hyperspaceDrive, entry.hyperspaceDrive);
    ui.redesign->setChecked(entry.newDesign == "1");
    m_session.redesign = ui.redesign->isChecked();
    m_session.universeNumber = ui.selector->currentText();
    m_session.universe = entry;
    emit universeLoaded();
    if (!planets)
        m_ports.prompter.inform(QStringLiteral("Не удалось загрузить планеты вселенной."), kWarningTitle);
}

universe::UniverseForm UniversePage::readForm() const
{
    const Controls& ui = *m_ui;
    universe::UniverseForm form;
    form.number = text(ui.number);
    form.speed = text(ui.speed);
    form.jetDrive = text(ui.jetDrive);
    form.impulseDrive = text(ui.impulseDrive);
    form.hyperspaceDrive = text(ui.hyperspaceDrive);
    form.redesign = ui.redesign->isChecked();
    for (std::size_t row = 0; row < universe::kGridRows; ++row)
        form.grid[row] = {text(ui.grid[row][0]), text(ui.grid[row][1]), text(ui.grid[row][2]), text(ui.grid[row][3])};
    return form;
}

void UniversePage::showForm(const universe::UniverseForm& form)
{
    Controls& ui = *m_ui;
    setText(ui.number, form.number);
    setText(ui.speed, form.speed);
    setText(ui.jetDrive, form.jetDrive);
    setText(ui.impulseDrive, form.impulseDrive);
    setText(ui.hyperspaceDrive, form.hyperspaceDrive);
    for (std::size_t row = 0; row < universe::kGridRows; ++row)
        showRow(ui.grid[row], form.grid[row]);
}

void UniversePage::insertUniverse()
{
    universe::UniverseForm form = readForm();
    universe::Outcome outcome;
    {
        BusyCursor busy;
        outcome = universe::UniverseEditor(m_session.database).add(form);
        showForm(form);
    }
    if (report(m_ports.prompter, outcome))
        uniLoad();
}

void UniversePage::updateUniverse()
{
    if (m_ui->selector->count() == 0)
        return;
    const std::string number = m_ui->selector->currentText().toStdString();
    universe::UniverseForm form = readForm();
    universe::Outcome outcome;
    {
        std::optional<BusyCursor> busy;
        const universe::Confirm confirm = [&](const std::string& question) {
            showForm(form); // the emptied boxes are on screen when the question comes
            const bool ok = m_ports.prompter.ask(qt(question), QString()) == Answer::Ok;
            if (ok)
                busy.emplace();
            return ok;
        };
        outcome = universe::UniverseEditor(m_session.database).change(form, number, confirm);
        showForm(form);
    }
    if (report(m_ports.prompter, outcome))
        uniLoad();
}

void UniversePage::deleteUniverse()
{
    if (m_ui->selector->count() == 0)
        return;
    const std::string number = m_ui->selector->currentText().toStdString();
    universe::Outcome outcome;
    {
        std::optional<BusyCursor> busy;
        const universe::Confirm confirm = [&](const std::string& question) {
            const bool ok = m_ports.prompter.ask(qt(question), QString()) == Answer::Ok;
            if (ok)
                busy.emplace();
            return ok;
        };
        // While connected the reports and marks live in the alliance archive, which a universe's removal
        // never touches; the local archive loses only the universe and its own planets.
        const storage::DeletedRows rows =
            m_session.server ? storage::DeletedRows::UniverseAndOwnPlanets : storage::DeletedRows::Everything;
        outcome = universe::UniverseEditor(m_session.database).remove(number, confirm, rows);
    }
    if (report(m_ports.prompter, outcome))
        uniLoad();
}

bool UniversePage::chooseAndSelect(const QString& number)
{
    const int index = m_ui->selector->findText(number, Qt::MatchExactly);
    if (number.isEmpty() || index < 0)
        return false;
    m_ui->selector->setCurrentIndex(index);
    loadChosen();
    selectUniverse();
    return true;
}

void UniversePage::selectUniverse()
{
    if (m_ui->selector->count() == 0)
        return;
    m_session.marks = universe::UniverseEditor(m_session.database).loadMarks(m_session.universeNumber.toStdString());
    emit tabsRequested({0, 1, 2, 3}, 0);
    emit universeSelected();
}

} // namespace talvir::ui
