// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TimeOffsetDialog.h"

#include "common/DateTime.h"
#include "universe/Settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace talvir::ui {
namespace {

const QString kClockFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

DateTime toDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    return DateTime::make(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second()).value_or(DateTime{});
}

QString clockText(const DateTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)).toString(kClockFormat);
}

} // namespace

TimeOffsetDialog::TimeOffsetDialog(ClockPort& clock, std::int16_t hourOffset, QWidget* parent)
    : QWidget(parent, Qt::Window), m_clock(clock)
{
    setObjectName(QStringLiteral("TimeOffsetDialog"));
    setWindowTitle(QStringLiteral("Настройка времени"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = new QGroupBox(QStringLiteral("Подгонка времени"), this);
    frame->setObjectName(QStringLiteral("offsetFrame"));
    auto* instruction = new QLabel(
        QStringLiteral("Методом подбора выберете часовой интервал, чтобы серверное время соответствовало вашему "
                       "локальному времени.Например: для Украины и Прибалтики это -1, для Питера и Москвы -2..."),
        frame);
    instruction->setObjectName(QStringLiteral("instruction"));
    instruction->setWordWrap(true);
    m_hours = new QLineEdit(QString::number(hourOffset), frame);
    m_hours->setObjectName(QStringLiteral("hoursBox"));
    m_hours->setMaximumWidth(70);
    m_server = new QLabel(frame);
    m_server->setObjectName(QStringLiteral("serverClock"));
    m_local = new QLabel(frame);
    m_local->setObjectName(QStringLiteral("localClock"));

    auto* grid = new QGridLayout(frame);
    grid->addWidget(instruction, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Интервал:"), frame), 1, 0);
    grid->addWidget(m_hours, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("часы"), frame), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Серверное время:"), frame), 2, 0);
    grid->addWidget(m_server, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Локальное время:"), frame), 3, 0);
    grid->addWidget(m_local, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* accept = new QPushButton(QStringLiteral("Принять изменения"), this);
    accept->setObjectName(QStringLiteral("acceptButton"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(accept, &QPushButton::clicked, this, [this] { emit acceptRequested(hoursText()); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TimeOffsetDialog::tick);
    m_timer->start();
    tick();
}

QString TimeOffsetDialog::hoursText() const
{
    return m_hours->text();
}

void TimeOffsetDialog::tick()
{
    const DateTime local = toDateTime(m_clock.now());
    m_local->setText(clockText(local));
    const auto hours = universe::readHourOffset(m_hours->text().toStdString());
    if (hours.kind == universe::HourOffsetInput::Kind::Hours)
        m_server->setText(clockText(universe::serverTime(local, hours.hours)));
}

} // namespace talvir::ui
