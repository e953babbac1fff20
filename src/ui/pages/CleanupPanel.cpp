// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/CleanupPanel.h"

#include "storage/Cleanup.h"
#include "storage/ReportStore.h"
#include "storage/ServerReportStore.h"
#include "ui/Guarded.h"
#include "ui/ServerCall.h"
#include "ui/ports/BusyCursor.h"
#include "ui/ports/LocalTime.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace talvir::ui {
namespace {

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CleanupPanel::CleanupPanel(Session& session, Ports& ports, QWidget* parent)
    : QGroupBox(QStringLiteral("Очистка архива базы данных"), parent), m_session(session), m_ports(ports)
{
    setObjectName(QStringLiteral("cleanupFrame"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cleanupMode"));
    m_mode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_days = new QLineEdit(QStringLiteral("1"), this);
    m_days->setObjectName(QStringLiteral("cleanupDays"));
    m_days->setMaximumWidth(60);
    // The frame keeps its size whether the box shows or not, so nothing beside it moves.
    QSizePolicy keep = m_days->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_days->setSizePolicy(keep);
    m_button = new QPushButton(QStringLiteral("Очистить архив"), this);
    m_button->setObjectName(QStringLiteral("cleanupButton"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_mode);
    layout->addWidget(m_days);
    layout->addWidget(m_button);

    connect(m_mode, &QComboBox::currentTextChanged, this, [this] { modeChanged(); });
    connect(m_days, &QLineEdit::textChanged, this, [this] { daysChanged(); });
    connect(m_button, &QPushButton::clicked, this, [this] { clean(); });
}

void CleanupPanel::initialise()
{
    {
        const QSignalBlocker quiet(m_mode);
        m_mode->clear();
        m_mode->addItem(qt(storage::kCleanupAll));
        m_mode->addItem(qt(storage::kCleanupOlder));
        m_mode->setCurrentIndex(-1); // nothing chosen: the user picks the mode
    }
    m_days->hide();
}

void CleanupPanel::modeChanged()
{
    m_days->setVisible(storage::daysBoxVisible(m_mode->currentText().toStdString()));
}

void CleanupPanel::daysChanged()
{
    // The repaired text is a change too, and reads as a number.
    if (const auto repaired = storage::daysBoxRepair(m_days->text().toStdString()))
        m_days->setText(QString::fromStdString(*repaired));
}

void CleanupPanel::onArchive(const std::function<void(const storage::ReportArchive&)>& work)
{
    if (!m_session.server) {
        BusyCursor busy;
        work(storage::ReportStore(m_session.database));
        return;
    }
    runServerCall(m_button, [&work, server = m_session.server] { work(storage::ServerReportStore(*server)); });
}

void CleanupPanel::clean()
{
    const storage::CleanupPlan plan = storage::planCleanup(
        m_mode->currentText().toStdString(), m_days->text().toStdString(), localDateTime(m_ports.clock.now()));
    switch (plan.action) {
    case storage::CleanupPlan::Action::NoPeriod:
        m_ports.prompter.inform(QString::fromStdString(plan.refusal), QString());
        m_days->setText(QStringLiteral("1"));
        return;
    case storage::CleanupPlan::Action::Nothing:
        return;
    case storage::CleanupPlan::Action::DeleteAll:
    case storage::CleanupPlan::Action::DeleteOlder:
        break;
    }
    // The question names how many reports would go, counted by the condition the delete uses.
    const std::string universe = m_session.universeNumber.toStdString();
    std::int64_t count = 0;
    if (!guarded(m_ports.prompter, QStringLiteral("Не удалось очистить архив."), [&] {
            onArchive(
                [&](const storage::ReportArchive& reports) { count = storage::countCleanup(reports, universe, plan); });
        }))
        return;
    if (m_ports.prompter.ask(QString::fromStdString(storage::cleanupQuestion(plan, count, universe)), QString()) !=
        Answer::Ok)
        return;
    std::int64_t removed = 0;
    const bool cleared = guarded(m_ports.prompter, QStringLiteral("Не удалось очистить архив."), [&] {
        onArchive(
            [&](const storage::ReportArchive& reports) { removed = storage::runCleanup(reports, universe, plan); });
    });
    if (!cleared)
        return;
    m_ports.prompter.inform(QString::fromStdString(storage::cleanupDoneMessage(plan, removed)), QString());
    emit archiveCleared();
}

} // namespace talvir::ui
