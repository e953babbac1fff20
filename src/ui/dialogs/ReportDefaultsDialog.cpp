// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/ReportDefaultsDialog.h"

#include "ui/pages/DefaultsPanel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvir::ui {

ReportDefaultsDialog::ReportDefaultsDialog(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ReportDefaultsDialog"));
    setWindowTitle(QStringLiteral("Настройки докладов"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* frame = new QGroupBox(QStringLiteral("Настройки докладов"), this);
    frame->setObjectName(QStringLiteral("defaultsFrame"));
    m_panel = new DefaultsPanel(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_panel);

    auto* change = new QPushButton(QStringLiteral("Изменить настройки "), this);
    change->setObjectName(QStringLiteral("changeButton"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(change, &QPushButton::clicked, this, [this] { emit changeRequested(m_panel->defaults()); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

} // namespace talvir::ui
