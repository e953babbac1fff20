// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/AllianceDialog.h"

#include "storage/ServerAddress.h"
#include "ui/AllianceLink.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace talvir::ui {

AllianceDialog::AllianceDialog(AllianceLink& link, QWidget* parent) : QWidget(parent, Qt::Window), m_link(link)
{
    setObjectName(QStringLiteral("AllianceDialog"));
    setWindowTitle(QStringLiteral("Архив альянса"));

    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("serverAddress"));
    m_address->setMinimumWidth(420);
    m_address->setPlaceholderText(QStringLiteral("postgresql://логин@сервер:5432/база или host=… dbname=… user=…"));
    m_connect = new QPushButton(QStringLiteral("Подключиться"), this);
    m_connect->setObjectName(QStringLiteral("connectServer"));
    m_disconnect = new QPushButton(QStringLiteral("Отключиться"), this);
    m_disconnect->setObjectName(QStringLiteral("disconnectServer"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("serverState"));
    m_state->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Адрес:"), m_address);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_disconnect);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_state);
    layout->addLayout(buttons);

    connect(m_connect, &QPushButton::clicked, this, &AllianceDialog::connectPressed);
    connect(m_address, &QLineEdit::returnPressed, this, &AllianceDialog::connectPressed);
    connect(m_disconnect, &QPushButton::clicked, this, [this] {
        m_failure.clear();
        m_link.disconnectNow();
    });
    connect(m_address, &QLineEdit::textChanged, this, &AllianceDialog::showState);
    connect(&m_link, &AllianceLink::stateChanged, this, &AllianceDialog::showState);
    connect(&m_link, &AllianceLink::connectFailed, this, [this](const QString& message) {
        m_failure = message;
        showState();
    });
    showState();
}

void AllianceDialog::setAddress(const QString& address)
{
    m_address->setText(address);
    showState();
}

void AllianceDialog::connectPressed()
{
    if (m_link.state() == AllianceLink::State::Lost) {
        m_link.reconnect(); // the connection in use, with its address and password
        return;
    }
    const QString address = m_address->text().trimmed();
    if (address.isEmpty() || m_link.state() != AllianceLink::State::Disconnected)
        return;
    m_failure.clear();
    // The box keeps the address without its password, as it is remembered; the attempt gets it whole.
    const std::string shown = storage::addressWithoutPassword(address.toStdString());
    if (!shown.empty())
        m_address->setText(QString::fromStdString(shown));
    m_link.connectTo(address);
}

void AllianceDialog::showState()
{
    const AllianceLink::State state = m_link.state();
    const bool idle = state == AllianceLink::State::Disconnected;
    // An attempt started elsewhere (the start's reconnection) shows its address, without its password.
    if (!idle && !m_link.address().isEmpty() && m_address->text() != m_link.address()) {
        const QSignalBlocker quiet(m_address);
        m_address->setText(m_link.address());
    }
    const bool lost = state == AllianceLink::State::Lost;
    m_address->setReadOnly(!idle);
    m_connect->setEnabled(lost || (idle && !m_address->text().trimmed().isEmpty()));
    m_disconnect->setEnabled(!idle);
    switch (state) {
    case AllianceLink::State::Disconnected:
        m_state->setText(m_failure.isEmpty() ? QStringLiteral("Не подключено: доклады и метки — в локальном архиве.")
                                             : m_failure);
        break;
    case AllianceLink::State::Connecting:
        m_state->setText(QStringLiteral("Подключение…"));
        break;
    case AllianceLink::State::Connected:
        m_state->setText(QStringLiteral("Подключено: ") + m_link.displayName());
        break;
    case AllianceLink::State::Lost:
        m_state->setText(QStringLiteral("Нет связи: ") + m_link.lostReason());
        break;
    }
}

} // namespace talvir::ui
