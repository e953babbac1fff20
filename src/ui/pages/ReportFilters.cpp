// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ReportFilters.h"

#include "ui/pages/ObjectNames.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvir::ui {
namespace {

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A list keeps the width it is given whatever its items are (a long nickname or planet name would otherwise
// widen it and push the frames beside it); its popup opens wide enough for the longest item.
QComboBox* list(const char* name, const QString& widest)
{
    auto* combo = named(new QComboBox, name);
    // Room for the text and the arrow beside it.
    const int width = combo->fontMetrics().horizontalAdvance(widest) + 44;
    combo->setFixedWidth(width);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->view()->setTextElideMode(Qt::ElideNone);
    combo->view()->setMinimumWidth(width);
    QSizePolicy keep = combo->sizePolicy();
    keep.setRetainSizeWhenHidden(true); // the filter value list has its place also while it is hidden
    combo->setSizePolicy(keep);
    return combo;
}

// A counter label holds a seven-digit number without moving its neighbours.
QLabel* counter(const char* name)
{
    auto* label = named(new QLabel(QStringLiteral("0")), name);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return label;
}

QLineEdit* box(const char* name)
{
    auto* edit = named(new QLineEdit, name);
    edit->setMaximumWidth(90);
    return edit;
}

QGroupBox* frame(const QString& caption, const char* name)
{
    auto* group = named(new QGroupBox(caption), name);
    group->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum); // never wider than its controls
    return group;
}

} // namespace

ReportFilters::ReportFilters(QWidget* parent) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(objectName::kFilterFrame));

    universeCaption = named(new QLabel, "universeCaption");
    QFont captionFont = universeCaption->font();
    captionFont.setBold(true);
    universeCaption->setFont(captionFont);

    QWidget* selectionFrame = buildSelectionFrame();
    QWidget* timeFrame = buildTimeFrame();
    QWidget* filterFrame = buildFilterFrame();
    QWidget* sortFrame = buildSortFrame();
    QWidget* positionFrame = buildPositionFrame();
    QWidget* controlFrame = buildControlFrame();

    description = named(new QLabel, objectName::kDescription);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop); // beside its caption when the row is taller
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Two rows, so that every caption and button stays whole from 1000 pixels of width on: the lists, then
    // the control frame beside the description (and the clean-up frame at its end).
    auto* row = new QHBoxLayout;
    for (QWidget* w : {selectionFrame, timeFrame, filterFrame, sortFrame, positionFrame})
        row->addWidget(w, 0, Qt::AlignTop);
    row->addStretch();

    auto* captioned = new QVBoxLayout;
    captioned->addWidget(new QLabel(QStringLiteral("Запрос на выборку:")));
    captioned->addWidget(description, 1);
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(controlFrame, 0, Qt::AlignTop);
    descriptionRow->addLayout(captioned, 1);
    m_descriptionRow = descriptionRow;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(universeCaption);
    layout->addLayout(row);
    layout->addLayout(descriptionRow);

    frames = {selectionFrame, timeFrame, filterFrame, sortFrame, controlFrame};
}

QWidget* ReportFilters::buildSelectionFrame()
{
    selection = list(objectName::kSelection, QStringLiteral("По расстоянию"));
    selectionAmount = box(objectName::kSelectionAmount);
    auto* group = frame(QStringLiteral("Выборка 1"), "selectionFrame");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(selection);
    layout->addWidget(selectionAmount);
    return group;
}

QWidget* ReportFilters::buildTimeFrame()
{
    timeWindow = list(objectName::kTimeWindow, QStringLiteral("Календарь"));
    timeAmount = box(objectName::kTimeAmount);
    calendarButton = named(new QPushButton(QStringLiteral("...")), objectName::kCalendarButton);
    calendarButton->setFixedWidth(32);
    auto* group = frame(QStringLiteral("За последние"), "timeFrame");
    auto* layout = new QGridLayout(group);
    layout->addWidget(timeWindow, 0, 0);
    layout->addWidget(calendarButton, 0, 1);
    layout->addWidget(timeAmount, 1, 0, 1, 2, Qt::AlignLeft);
    return group;
}

QWidget* ReportFilters::buildFilterFrame()
{
    filterKind = list(objectName::kFilterKind, QStringLiteral("Альянсы"));
    filterValue = list(objectName::kFilterValue, QStringLiteral("Ммммммммммммм"));
    auto* group = frame(QStringLiteral("Выборка 2"), "filterFrame");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(filterKind);
    layout->addWidget(filterValue);
    return group;
}

QWidget* ReportFilters::buildSortFrame()
{
    sortKey = list(objectName::kSortKey, QStringLiteral("По добыче в час"));
    sortDirection = list(objectName::kSortDirection, QStringLiteral("По возрастанию"));
    auto* group = frame(QStringLiteral("Сортировка по"), "sortFrame");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(sortKey);
    layout->addWidget(sortDirection);
    return group;
}

QWidget* ReportFilters::buildPositionFrame()
{
    ownPlanet = list(objectName::kOwnPlanet, QStringLiteral("[9:499:15] Мммммммммм"));
    latestOnly = named(new QCheckBox(QStringLiteral("Только последние")), "latestOnly");
    atArrival = named(new QCheckBox(QStringLiteral("К прилёту")), "atArrival");
    auto* group = frame(QStringLiteral("Позиция"), "positionFrame");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(ownPlanet);
    auto* checks = new QHBoxLayout;
    checks->addWidget(latestOnly);
    checks->addWidget(atArrival);
    checks->addStretch();
    layout->addLayout(checks);
    layout->addStretch();
    return group;
}

QWidget* ReportFilters::buildControlFrame()
{
    runButton = named(new QPushButton(QStringLiteral("Выполнить")), objectName::kRunButton);
    previousButton = named(new QPushButton(QStringLiteral("Пред")), objectName::kPreviousButton);
    nextButton = named(new QPushButton(QStringLiteral("След")), objectName::kNextButton);
    firstShown = counter(objectName::kFirstShown);
    lastShown = counter(objectName::kLastShown);
    resultCount = counter(objectName::kResultCount);
    auto* group = frame(QStringLiteral("Управление"), "controlFrame");
    auto* layout = new QGridLayout(group);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton);
    buttons->addWidget(previousButton);
    buttons->addWidget(nextButton);
    layout->addLayout(buttons, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Показанны доклады с:")), 1, 0);
    layout->addWidget(firstShown, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("по")), 1, 2);
    layout->addWidget(lastShown, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Общее количество докладов")), 2, 0, 1, 3);
    layout->addWidget(resultCount, 2, 3);
    layout->setColumnStretch(4, 1);
    return group;
}

void ReportFilters::placeCleanupPanel(QWidget* panel)
{
    m_descriptionRow->addWidget(panel, 0, Qt::AlignTop);
}

} // namespace talvir::ui
