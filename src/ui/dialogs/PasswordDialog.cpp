// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PasswordDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvir::ui {

PasswordDialog::PasswordDialog(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(QStringLiteral("Пароль архива альянса"));
    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("questionText"));
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("passwordBox"));
    m_box->setEchoMode(QLineEdit::Password);
    m_box->setMinimumWidth(320);
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("passwordOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("passwordCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addWidget(m_box);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { answer(m_box->text()); });
    connect(m_box, &QLineEdit::returnPressed, this, [this] { answer(m_box->text()); });
    connect(cancel, &QPushButton::clicked, this, [this] { answer(std::nullopt); });
}

void PasswordDialog::ask(const QString& question)
{
    m_question->setText(question);
    m_box->clear();
    m_open = true;
    show();
    raise();
    activateWindow();
    m_box->setFocus();
}

void PasswordDialog::withdraw()
{
    m_open = false;
    m_box->clear();
    hide();
}

void PasswordDialog::answer(const std::optional<QString>& password)
{
    if (!m_open)
        return;
    m_open = false;
    m_box->clear();
    hide();
    emit answered(password);
}

void PasswordDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window is "Отмена".
    answer(std::nullopt);
    event->accept();
}

} // namespace talvir::ui
