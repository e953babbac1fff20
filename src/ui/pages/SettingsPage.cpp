// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/SettingsPage.h"

#include "storage/SettingsStore.h"
#include "ui/WindowPlacement.h"
#include "ui/dialogs/ReportDefaultsDialog.h"
#include "ui/dialogs/TimeOffsetDialog.h"
#include "ui/pages/DefaultsPanel.h"
#include "ui/ports/BusyCursor.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include <exception>

namespace talvir::ui {
namespace {

const QString kUpdated = QStringLiteral("Настройки обновлены.");
const QString kNotUpdated = QStringLiteral("Не удалось обновить настройки");
const QString kNoDefaultsRow = QStringLiteral("Добавьте таблицу Propeties в бд с полями ID=1 и еще 6 полями.");
const QString kNoOffsetRow = QStringLiteral("Добавьте таблицу Propeties в бд с полями ID=1 и еще 7 полями.");

} // namespace

SettingsPage::SettingsPage(Session& session, Ports& ports, QWidget* parent)
    : QWidget(parent), m_session(session), m_ports(ports)
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* frame = new QGroupBox(QStringLiteral("Настройки докладов"), this);
    frame->setObjectName(QStringLiteral("holderFrame"));
    m_panel = new DefaultsPanel(frame);
    m_panel->setObjectName(QStringLiteral("holderPanel"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_panel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch();
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::makeProperties()
{
    // Unreadable settings stop the reading quietly: what was not read stays 0, the first item of each list.
    storage::SettingsRow row;
    try {
        if (auto stored = storage::SettingsStore(m_session.database).read())
            row = *stored;
    } catch (const std::exception&) {
    }
    m_session.hourOffset = row.hourOffset;
    m_panel->setDefaults(universe::defaultsFromRow(row));
    propertiesChange();
}

void SettingsPage::propertiesChange()
{
    emit defaultsChanged(m_panel->defaults());
}

void SettingsPage::openReportDefaults()
{
    if (!m_defaultsDialog) {
        m_defaultsDialog = new ReportDefaultsDialog(this);
        m_defaultsDialog->panel()->setDefaults(m_panel->defaults());
        connect(m_defaultsDialog, &ReportDefaultsDialog::changeRequested, this,
                [this](const universe::ReportDefaults& chosen) { changeDefaults(chosen); });
    }
    placeOver(m_defaultsDialog, this);
    m_defaultsDialog->show();
    m_defaultsDialog->raise();
    m_defaultsDialog->activateWindow();
}

void SettingsPage::changeDefaults(const universe::ReportDefaults& chosen)
{
    // The choice is in force for the rest of the run from here on, whatever storing does.
    m_panel->setDefaults(chosen);
    propertiesChange();

    bool closeDialog = true;
    {
        BusyCursor busy;
        // Amounts that would not read back at the next start are not stored.
        const auto row = universe::rowFromDefaults(chosen, m_session.hourOffset);
        if (!row) {
            m_ports.prompter.inform(kNotUpdated, kWarningTitle);
        } else {
            try {
                if (!storage::SettingsStore(m_session.database).writeDefaults(*row)) {
                    m_ports.prompter.inform(kNoDefaultsRow, QString());
                    closeDialog = false; // the user may add the row and try again
                } else {
                    if (m_defaultsDialog)
                        m_defaultsDialog->close();
                    m_ports.prompter.inform(kUpdated, kWarningTitle);
                }
            } catch (const std::exception&) {
                m_ports.prompter.inform(kNotUpdated, kWarningTitle);
            }
        }
    }
    if (closeDialog && m_defaultsDialog)
        m_defaultsDialog->close();
}

void SettingsPage::openTimeOffset()
{
    if (!m_offsetDialog) {
        m_offsetDialog = new TimeOffsetDialog(m_ports.clock, m_session.hourOffset, this);
        connect(m_offsetDialog, &TimeOffsetDialog::acceptRequested, this,
                [this](const QString& hoursText) { acceptHourOffset(hoursText); });
    }
    placeOver(m_offsetDialog, this);
    m_offsetDialog->show();
    m_offsetDialog->raise();
    m_offsetDialog->activateWindow();
}

void SettingsPage::acceptHourOffset(const QString& hoursText)
{
    const auto input = universe::readHourOffset(hoursText.toStdString());
    if (input.kind != universe::HourOffsetInput::Kind::NotANumber) {
        BusyCursor busy;
        try {
            if (input.kind == universe::HourOffsetInput::Kind::OutOfRange) {
                m_ports.prompter.inform(kNotUpdated, kWarningTitle);
            } else if (!storage::SettingsStore(m_session.database).writeHourOffset(input.hours)) {
                m_ports.prompter.inform(kNoOffsetRow, QString());
            } else {
                m_session.hourOffset = input.hours;
                if (m_offsetDialog)
                    m_offsetDialog->close();
                m_ports.prompter.inform(kUpdated, kWarningTitle);
            }
        } catch (const std::exception&) {
            m_ports.prompter.inform(kNotUpdated, kWarningTitle);
        }
    }
    // A box that holds no number closes the dialog without storing anything; so does every other end.
    if (m_offsetDialog)
        m_offsetDialog->close();
}

void SettingsPage::closeDialogs()
{
    if (m_defaultsDialog)
        m_defaultsDialog->close();
    if (m_offsetDialog)
        m_offsetDialog->close();
}

} // namespace talvir::ui
