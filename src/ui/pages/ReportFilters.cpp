#include "ui/pages/ReportFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QVBoxLayout>

namespace talvir::ui {
namespace {

template <class W>
W* named(W* widget, const char* name)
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
    setObjectName(QStringLiteral("Frame1"));

    universeCaption = named(new QLabel, "universeCaption");
    QFont captionFont = universeCaption->font();
    captionFont.setBold(true);
    universeCaption->setFont(captionFont);

    combo2 = list("Combo2", QStringLiteral("По расстоянию"));
    text4 = box("Text4");
    auto* selection = frame(QStringLiteral("Выборка 1"), "selectionFrame");
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->addWidget(combo2);
    selectionLayout->addWidget(text4);

    combo3 = list("Combo3", QStringLiteral("Календарь"));
    text5 = box("Text5");
    command9 = named(new QPushButton(QStringLiteral("...")), "Command9");
    command9->setFixedWidth(32);
    auto* time = frame(QStringLiteral("За последние"), "timeFrame");
    auto* timeLayout = new QGridLayout(time);
    timeLayout->addWidget(combo3, 0, 0);
    timeLayout->addWidget(command9, 0, 1);
    timeLayout->addWidget(text5, 1, 0, 1, 2, Qt::AlignLeft);

    combo4 = list("Combo4", QStringLiteral("Альянсы"));
    combo1 = list("Combo1", QStringLiteral("Ммммммммммммм"));
    auto* filter = frame(QStringLiteral("Выборка 2"), "filterFrame");
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->addWidget(combo4);
    filterLayout->addWidget(combo1);

    combo5 = list("Combo5", QStringLiteral("По добыче в час"));
    combo6 = list("Combo6", QStringLiteral("По возрастанию"));
    auto* sort = frame(QStringLiteral("Сортировка по"), "sortFrame");
    auto* sortLayout = new QVBoxLayout(sort);
    sortLayout->addWidget(combo5);
    sortLayout->addWidget(combo6);

    combo7 = list("Combo7", QStringLiteral("[9:499:15] Мммммммммм"));
    auto* position = frame(QStringLiteral("Позиция"), "positionFrame");
    auto* positionLayout = new QVBoxLayout(position);
    positionLayout->addWidget(combo7);
    latestOnly = named(new QCheckBox(QStringLiteral("Только последние")), "latestOnly");
    positionLayout->addWidget(latestOnly);
    positionLayout->addStretch();

    cmd = named(new QPushButton(QStringLiteral("Выполнить")), "cmd");
    lastButton = named(new QPushButton(QStringLiteral("Пред")), "Lastbtm");
    nextButton = named(new QPushButton(QStringLiteral("След")), "Nextbtm");
    labelNachalo = counter("LabelNachalo");
    labeKonez = counter("LabeKonez");
    label5 = counter("Label5");
    auto* control = frame(QStringLiteral("Управление"), "controlFrame");
    auto* controlLayout = new QGridLayout(control);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmd);
    buttons->addWidget(lastButton);
    buttons->addWidget(nextButton);
    controlLayout->addLayout(buttons, 0, 0, 1, 4);
    controlLayout->addWidget(new QLabel(QStringLiteral("Показанны доклады с:")), 1, 0);
    controlLayout->addWidget(labelNachalo, 1, 1);
    controlLayout->addWidget(new QLabel(QStringLiteral("по")), 1, 2);
    controlLayout->addWidget(labeKonez, 1, 3);
    controlLayout->addWidget(new QLabel(QStringLiteral("Общее количество докладов")), 2, 0, 1, 3);
    controlLayout->addWidget(label5, 2, 3);
    controlLayout->setColumnStretch(4, 1);

    label7 = named(new QLabel, "Label7");
    label7->setWordWrap(true);
    label7->setAlignment(Qt::AlignLeft | Qt::AlignTop); // beside its caption when the row is taller
    label7->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Two rows, so that every caption and button stays whole from 1000 pixels of width on: the lists, then
    // the control frame beside the description (and the clean-up frame at its end).
    auto* row = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(selection), static_cast<QWidget*>(time), static_cast<QWidget*>(filter),
                       static_cast<QWidget*>(sort), static_cast<QWidget*>(position)})
        row->addWidget(w, 0, Qt::AlignTop);
    row->addStretch();

    auto* captioned = new QVBoxLayout;
    captioned->addWidget(new QLabel(QStringLiteral("Запрос на выборку:")));
    captioned->addWidget(label7, 1);
    auto* description = new QHBoxLayout;
    description->addWidget(control, 0, Qt::AlignTop);
    description->addLayout(captioned, 1);
    m_descriptionRow = description;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(universeCaption);
    layout->addLayout(row);
    layout->addLayout(description);

    frames = {selection, time, filter, sort, control};
}

void ReportFilters::placeCleanupPanel(QWidget* panel)
{
    m_descriptionRow->addWidget(panel, 0, Qt::AlignTop);
}

} // namespace talvir::ui
