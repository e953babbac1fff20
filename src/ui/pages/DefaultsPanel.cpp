// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/DefaultsPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvir::ui {
namespace {

template <std::size_t N>
QButtonGroup* options(QWidget* owner, QGroupBox* frame, QGridLayout* layout, const char* prefix,
                      const std::array<std::string_view, N>& labels, int columns)
{
    auto* group = new QButtonGroup(owner);
    const int rows = static_cast<int>((N + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < N; ++i) {
        auto* b =
            new QRadioButton(QString::fromUtf8(labels[i].data(), static_cast<qsizetype>(labels[i].size())), frame);
        b->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
        const int index = static_cast<int>(i);
        group->addButton(b, index);
        layout->addWidget(b, index % rows, index / rows);
    }
    group->button(0)->setChecked(true);
    return group;
}

QLineEdit* amountBox(const char* name)
{
    auto* box = new QLineEdit(QStringLiteral("1"));
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(90);
    return box;
}

QGroupBox* frame(const QString& caption, const char* name)
{
    auto* f = new QGroupBox(caption);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

void select(QButtonGroup* group, int index)
{
    if (QAbstractButton* b = group->button(index))
        b->setChecked(true);
}

} // namespace

DefaultsPanel::DefaultsPanel(QWidget* parent) : QWidget(parent)
{
    auto* time = frame(QStringLiteral("За последние"), "timeGroup");
    auto* timeLayout = new QGridLayout(time);
    m_timeAmount = amountBox("timeAmountBox");
    m_time = options(this, time, timeLayout, "timeOption", universe::kTimeOptions, 1);
    timeLayout->addWidget(m_timeAmount, static_cast<int>(universe::kTimeOptions.size()), 0);

    auto* selection = frame(QStringLiteral("Выборка 1"), "selectionGroup");
    auto* selectionLayout = new QGridLayout(selection);
    m_selectionValue = amountBox("selectionValueBox");
    m_selection = options(this, selection, selectionLayout, "selectionOption", universe::kSelectionOptions, 1);
    selectionLayout->addWidget(m_selectionValue, static_cast<int>(universe::kSelectionOptions.size()), 0);

    auto* sort = frame(QStringLiteral("Сортировка"), "sortGroup");
    auto* sortLayout = new QGridLayout(sort);
    m_sort = options(this, sort, sortLayout, "sortOption", universe::kSortOptions, 2);

    auto* direction = frame(QStringLiteral("Дополнительно"), "directionGroup");
    auto* directionLayout = new QGridLayout(direction);
    m_direction = options(this, direction, directionLayout, "directionOption", universe::kDirectionOptions, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(time);
    left->addWidget(selection);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(sort);
    right->addWidget(direction);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addLayout(right);
}

universe::ReportDefaults DefaultsPanel::defaults() const
{
    universe::ReportDefaults d;
    d.timeIndex = m_time->checkedId();
    d.timeAmount = m_timeAmount->text().toStdString();
    d.selectionIndex = m_selection->checkedId();
    d.selectionValue = m_selectionValue->text().toStdString();
    d.sortIndex = m_sort->checkedId();
    d.directionIndex = m_direction->checkedId();
    return d;
}

void DefaultsPanel::setDefaults(const universe::ReportDefaults& d)
{
    select(m_time, universe::indexOrFirst(d.timeIndex, universe::kTimeOptions.size()));
    m_timeAmount->setText(QString::fromStdString(d.timeAmount));
    select(m_selection, universe::indexOrFirst(d.selectionIndex, universe::kSelectionOptions.size()));
    m_selectionValue->setText(QString::fromStdString(d.selectionValue));
    select(m_sort, universe::indexOrFirst(d.sortIndex, universe::kSortOptions.size()));
    select(m_direction, universe::indexOrFirst(d.directionIndex, universe::kDirectionOptions.size()));
}

} // namespace talvir::ui
