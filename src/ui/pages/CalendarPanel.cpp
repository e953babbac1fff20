// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/CalendarPanel.h"

#include "ui/pages/ObjectNames.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvir::ui {

CalendarPanel::CalendarPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(objectName::kCalendarFrame));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QString::fromLatin1(objectName::kCalendar));
    // Month and day names in Russian, weeks from Monday, whatever the system's language.
    m_calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // Room for the longest month name beside the year in the navigation bar ("сентябрь 2026").
    m_calendar->setMinimumWidth(m_calendar->fontMetrics().horizontalAdvance(QStringLiteral("сентябрь 2026")) * 2);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QString::fromLatin1(objectName::kCalendarSave));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QString::fromLatin1(objectName::kCalendarCancel));
    auto* calendarLayout = new QVBoxLayout(this);
    calendarLayout->addWidget(m_calendar);
    auto* calendarButtons = new QHBoxLayout;
    calendarButtons->addWidget(save);
    calendarButtons->addWidget(cancel);
    calendarLayout->addLayout(calendarButtons);

    connect(save, &QPushButton::clicked, this, [this] {
        hide();
        const QDate d = m_calendar->selectedDate();
        emit saved(QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year()));
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
}

} // namespace talvir::ui
