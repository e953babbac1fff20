// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/TransportPage.h"

#include "ui/pages/ObjectNames.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace talvir::ui {
namespace {

using fleet::CalculatorInputs;

// The twelve input fields: object name and the member of CalculatorInputs it shows, in m_inputs order.
struct InputField
{
    const char* name;
    std::string CalculatorInputs::*member;
};
const InputField kInputFields[12] = {
    {objectName::kOwnGalaxy, &CalculatorInputs::ownGalaxy},
    {objectName::kOwnSystem, &CalculatorInputs::ownSystem},
    {objectName::kOwnPosition, &CalculatorInputs::ownPosition},
    {objectName::kTargetGalaxy, &CalculatorInputs::targetGalaxy},
    {objectName::kTargetSystem, &CalculatorInputs::targetSystem},
    {objectName::kTargetPosition, &CalculatorInputs::targetPosition},
    {objectName::kCombustionLevel, &CalculatorInputs::combustion},
    {objectName::kImpulseLevel, &CalculatorInputs::impulse},
    {objectName::kHyperspaceLevel, &CalculatorInputs::hyperspace},
    {objectName::kTargetMetal, &CalculatorInputs::metal},
    {objectName::kTargetCrystal, &CalculatorInputs::crystal},
    {objectName::kTargetDeuterium, &CalculatorInputs::deuterium},
};

const char* const kShipCaptions[fleet::kShipTypes] = {
    "Малый транспорт",  "Большой транспорт", "Легкий истребитель", "Тяжелый истребитель", "Крейсер",
    "Линкор",           "Переработчик",      "Шпионский зонд",     "Бомбандировщик",      "Колонизатор",
    "Линейный крейсер", "Уничтожитель",      "Звезда смерти",
};

constexpr std::size_t kLargeTransport = 1; // "Большой транспорт" in the fleet frame

const QString kNoTimeYet = QStringLiteral("--:--:--:--");
const QString kNoValueYet = QStringLiteral("--");

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

QLineEdit* field(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMinimumWidth(60);
    box->setMaximumWidth(130); // room for a 13-digit resource count
    return box;
}

QLabel* display(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(100);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QGroupBox* frame(const QString& caption, const char* name, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void paint(QLabel* cell, fleet::CellColour colour)
{
    QColor shade;
    switch (colour) {
    case fleet::CellColour::None:
        return; // keeps what it had
    case fleet::CellColour::Red:
        shade = QColor(255, 0, 0);
        break;
    case fleet::CellColour::Green:
        shade = QColor(0, 255, 0);
        break;
    case fleet::CellColour::Yellow:
        shade = QColor(255, 255, 0);
        break;
    }
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Window, shade);
    palette.setColor(QPalette::WindowText, Qt::black); // readable on all three under a dark theme too
    cell->setPalette(palette);
    cell->setAutoFillBackground(true);
}

} // namespace

TransportPage::TransportPage(const Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("TransportTab"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("transportContent"));
    // Two columns of frames above the result grid: what is typed (and the buttons) on the left, the fleet and
    // the report it came from beside it.
    auto* left = new QVBoxLayout;
    left->addWidget(buildOwnFrame());
    left->addWidget(buildControlFrame());
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(buildFleetFrame());
    middle->addWidget(buildHandoverFrame());
    middle->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(middle);
    top->addStretch();

    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top);
    layout->addWidget(buildResultFrame());
    layout->addStretch();

    // The frames need about 900 x 850; a small screen scrolls instead of squeezing them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("transportScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

TransportPage::~TransportPage() = default;

QWidget* TransportPage::buildOwnFrame()
{
    auto* box = frame(QStringLiteral("Свои параметры"), "ownFrame", this);
    auto* grid = new QGridLayout;
    const QString heads[] = {QStringLiteral("Координаты"), QStringLiteral("Галактика"), QStringLiteral("Система"),
                             QStringLiteral("Планета")};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(heads[c], box), 0, c);
    grid->addWidget(new QLabel(QStringLiteral("От"), box), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("До"), box), 2, 0);
    for (std::size_t i = 0; i < 6; ++i) {
        m_inputs[i] = field(QString::fromLatin1(kInputFields[i].name), QStringLiteral("0"), box);
        grid->addWidget(m_inputs[i], 1 + static_cast<int>(i) / 3, 1 + static_cast<int>(i) % 3);
    }

    auto group = [this, box](const QString& caption, const char* name, std::size_t first,
                             std::initializer_list<QString> captions) {
        auto* sub = frame(caption, name, box);
        auto* form = new QFormLayout(sub);
        std::size_t i = first;
        for (const QString& label : captions) {
            m_inputs[i] = field(QString::fromLatin1(kInputFields[i].name), QStringLiteral("0"), sub);
            form->addRow(label, m_inputs[i]);
            ++i;
        }
        return sub;
    };
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        group(QStringLiteral("Технологии двигателей"), "engineFrame", 6,
              {QStringLiteral("Реактивный"), QStringLiteral("Импульсный"), QStringLiteral("Гиперпространственный")}));
    groups->addWidget(group(QStringLiteral("Ресурсы на планете цели"), "resourceFrame", 9,
                            {QStringLiteral("Металл"), QStringLiteral("Кристалл"), QStringLiteral("Дейтерий")}));

    m_distance = display("distanceText", QString(), box);
    m_total = display("totalText", QStringLiteral("0"), box);
    auto* sums = new QFormLayout;
    sums->addRow(QStringLiteral("Расстояние"), m_distance);
    sums->addRow(QStringLiteral("Всего"), m_total);

    auto* clearAllButton = new QPushButton(QStringLiteral("Очистить все"), box);
    clearAllButton->setObjectName(QStringLiteral("clearAllButton"));
    connect(clearAllButton, &QPushButton::clicked, this, &TransportPage::clearAll);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(sums);
    bottom->addStretch();
    bottom->addWidget(clearAllButton, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addLayout(groups);
    layout->addLayout(bottom);
    return box;
}

QWidget* TransportPage::buildFleetFrame()
{
    // Two columns of captions and counts keep the frame as low as the one beside it.
    auto* box = frame(QStringLiteral("Флот"), "fleetFrame", this);
    auto* grid = new QGridLayout(box);
    constexpr std::size_t kFirstColumn = 7;
    for (std::size_t m = 0; m < fleet::kShipTypes; ++m) {
        m_ships[m] = field(objectName::shipCount(m), QString(), box);
        m_ships[m]->setMaximumWidth(90);
        const int row = static_cast<int>(m < kFirstColumn ? m : m - kFirstColumn);
        const int column = m < kFirstColumn ? 0 : 2;
        grid->addWidget(new QLabel(QString::fromUtf8(kShipCaptions[m]), box), row, column);
        grid->addWidget(m_ships[m], row, column + 1);
    }
    return box;
}

QWidget* TransportPage::buildControlFrame()
{
    auto* box = frame(QStringLiteral("Управление"), "controlFrame", this);
    auto* calculateButton = new QPushButton(QStringLiteral("Расчитать"), box);
    calculateButton->setObjectName(QStringLiteral("calculateButton"));
    auto* clearFleetButton = new QPushButton(QStringLiteral("Очистить"), box);
    clearFleetButton->setObjectName(QStringLiteral("clearFleetButton"));
    connect(calculateButton, &QPushButton::clicked, this, &TransportPage::calculate);
    connect(clearFleetButton, &QPushButton::clicked, this, &TransportPage::clearFleet);
    m_status = new QLabel(box);
    m_status->setObjectName(QStringLiteral("calculateStatus"));
    m_status->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(calculateButton);
    layout->addWidget(clearFleetButton);
    layout->addWidget(m_status, 1);
    return box;
}

QWidget* TransportPage::buildHandoverFrame()
{
    auto* box = frame(QStringLiteral("Переданные данные"), "handoverFrame", this);
    auto line = [box](const char* name) {
        auto* label = new QLabel(box);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    m_fromPlanet = line("fromPlanetLine");
    m_toPlanet = line("toPlanetLine");
    m_player = line("playerLine");
    auto* layout = new QFormLayout(box);
    layout->addRow(QStringLiteral("От своей планеты:"), m_fromPlanet);
    layout->addRow(QStringLiteral("До планеты:"), m_toPlanet);
    layout->addRow(QStringLiteral("Игрока:"), m_player);
    return box;
}

QWidget* TransportPage::resultTable(std::size_t column, const QString& caption, const char* cellName,
                                    const QString& initial)
{
    auto* table = new QWidget(this);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Скорость"), table), 0, 0);
    grid->addWidget(new QLabel(caption, table), 0, 1);
    for (std::size_t row = 0; row < fleet::kSpeedSteps; ++row) {
        const int r = static_cast<int>(row) + 1;
        grid->addWidget(new QLabel(qt(fleet::speedLabel(row)), table), r, 0);
        auto* cell = new QLabel(initial, table);
        cell->setObjectName(QString::fromLatin1(cellName) + QString::number(row));
        cell->setFrameShape(QFrame::Panel);
        cell->setFrameShadow(QFrame::Sunken);
        cell->setAlignment(Qt::AlignCenter);
        cell->setMinimumWidth(90);
        cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(cell, r, 1);
        m_cells[row][column] = cell;
    }
    grid->setColumnStretch(1, 1);
    return table;
}

QWidget* TransportPage::buildResultFrame()
{
    auto* box = frame(QStringLiteral("Расчеты"), "resultFrame", this);
    auto* times = frame(QStringLiteral("Время полета"), "timeFrame", box);
    auto* timeLayout = new QVBoxLayout(times);
    timeLayout->addWidget(resultTable(fleet::kThere, QStringLiteral("Туда"), "thereCell", kNoTimeYet));
    timeLayout->addWidget(resultTable(fleet::kBack, QStringLiteral("Обратно"), "backCell", kNoTimeYet));

    auto single = [this, box](const QString& title, const char* name, std::size_t column, const QString& caption,
                              const char* cellName) {
        auto* sub = frame(title, name, box);
        auto* layout = new QVBoxLayout(sub);
        layout->addWidget(resultTable(column, caption, cellName, kNoValueYet));
        layout->addStretch();
        return sub;
    };
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(times, 1);
    layout->addWidget(single(QStringLiteral("Потребление дейтерия"), "fuelFrame", fleet::kFuel,
                             QStringLiteral("Необходимо"), "fuelCell"),
                      1, Qt::AlignTop);
    layout->addWidget(single(QStringLiteral("Грузоподьемность"), "capacityFrame", fleet::kCapacity,
                             QStringLiteral("Максимальная"), "capacityCell"),
                      1, Qt::AlignTop);
    layout->addWidget(single(QStringLiteral("Вывоз ресов"), "leftFrame", fleet::kLeftBehind,
                             QStringLiteral("Не вывезено"), "leftCell"),
                      1, Qt::AlignTop);
    return box;
}

CalculatorInputs TransportPage::inputs() const
{
    CalculatorInputs in;
    for (std::size_t i = 0; i < m_inputs.size(); ++i)
        in.*kInputFields[i].member = m_inputs[i]->text().toStdString();
    return in;
}

void TransportPage::showInputs(const CalculatorInputs& in)
{
    for (std::size_t i = 0; i < m_inputs.size(); ++i) {
        const QString text = qt(in.*kInputFields[i].member);
        if (m_inputs[i]->text() != text) // a field left alone keeps its cursor
            m_inputs[i]->setText(text);
    }
}

void TransportPage::calculate()
{
    try {
        fleet::ShipCounts ships;
        for (std::size_t m = 0; m < fleet::kShipTypes; ++m)
            ships[m] = m_ships[m]->text().toStdString();
        const fleet::FlightResult r = fleet::calculateFlight(inputs(), ships, m_session.universe.speed);

        showInputs(r.inputs);
        for (std::size_t m = 0; m < fleet::kShipTypes; ++m)
            if (m_ships[m]->text() != qt(r.ships[m]))
                m_ships[m]->setText(qt(r.ships[m]));
        m_distance->setText(qt(r.distance));
        m_total->setText(qt(r.total));
        m_status->setText(r.noShips ? QStringLiteral("Укажите корабли флота.") : QString());
        const QString why = qt(r.problem);
        for (std::size_t row = 0; row < fleet::kSpeedSteps; ++row)
            for (std::size_t column = 0; column < fleet::kResultColumns; ++column) {
                QLabel* cell = m_cells[row][column];
                cell->setText(qt(r.cells[row][column]));
                paint(cell, r.colours[row][column]);
                cell->setToolTip(why);
            }
    } catch (const std::exception&) {
        // Only running out of memory gets here; the tab keeps what it showed.
    }
}

void TransportPage::clearFleet()
{
    for (QLineEdit* count : m_ships)
        count->clear();
}

void TransportPage::clearAll()
{
    clearFleet();
    for (QLineEdit* box : m_inputs)
        box->clear();
    m_distance->clear();
    m_total->clear();
    m_fromPlanet->clear();
    m_toPlanet->clear();
    m_player->clear();
}

void TransportPage::handOver(const CalculatorInputs& inputs, const fleet::HandoverLines& lines,
                             std::int64_t largeTransports)
{
    showInputs(inputs);
    // A count the user typed, even a zero, is his fleet: only an empty fleet frame gets the report's transports.
    const bool emptyFleet = std::all_of(m_ships.begin(), m_ships.end(),
                                        [](const QLineEdit* count) { return count->text().trimmed().isEmpty(); });
    if (emptyFleet && largeTransports > 0)
        m_ships[kLargeTransport]->setText(QString::number(largeTransports));
    m_fromPlanet->setText(qt(lines.fromPlanet));
    m_toPlanet->setText(qt(lines.toPlanet));
    m_player->setText(qt(lines.player));
}

} // namespace talvir::ui
