// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/IntakePage.h"

#include "intake/AllianceStats.h"
#include "intake/IntakeSummary.h"
#include "intake/ReportParser.h"
#include "storage/ReportStore.h"
#include "storage/ServerError.h"
#include "storage/ServerReportStore.h"
#include "ui/Guarded.h"
#include "ui/ServerCall.h"
#include "ui/TextBreaks.h"
#include "ui/pages/ObjectNames.h"
#include "ui/ports/BusyCursor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvir::ui {
namespace {

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

DateTime toDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return DateTime{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

} // namespace

IntakePage::IntakePage(Session& session, Ports& ports, QWidget* parent)
    : QWidget(parent), m_session(session), m_ports(ports)
{
    setObjectName(QStringLiteral("IntakePage"));

    m_reportFrame = new QGroupBox(QStringLiteral("Добавление докладов в базу данных"), this);
    m_reportFrame->setObjectName(QString::fromLatin1(objectName::kIntakeFrame));
    auto* paste = button("PasteButton", QStringLiteral("Добавить доклад из буфера обмена"), m_reportFrame);
    auto* parse = button("ParseButton", QStringLiteral("Обработать докдад "), m_reportFrame);
    auto* save = button("SaveButton", QStringLiteral("Добавить все в базу данных"), m_reportFrame);
    // Shown while the alliance archive is in use: the batch goes to the local archive instead, for a later push.
    m_localSave = button("LocalSaveButton", QStringLiteral("Сохранить в локальный архив"), m_reportFrame);
    m_localSave->hide();
    // The status line under the buttons says what the last parse found and what the last save did.
    m_status = new QLabel(m_reportFrame);
    m_status->setObjectName(QStringLiteral("IntakeStatus"));
    auto* reportColumn = new QVBoxLayout(m_reportFrame);
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addWidget(paste);
    reportButtons->addWidget(parse);
    reportButtons->addWidget(save);
    reportButtons->addWidget(m_localSave);
    reportButtons->addStretch();
    reportColumn->addLayout(reportButtons);
    reportColumn->addWidget(m_status);

    m_statisticsFrame = new QGroupBox(QStringLiteral("Добавление альянсовой статистики"), this);
    m_statisticsFrame->setObjectName(QString::fromLatin1(objectName::kStatisticsFrame));
    auto* allianceLabel = new QLabel(QStringLiteral("Альянс"), m_statisticsFrame);
    allianceLabel->setObjectName(QStringLiteral("Label21"));
    m_alliance = new QLineEdit(m_statisticsFrame);
    m_alliance->setObjectName(QString::fromLatin1(objectName::kAllianceName));
    m_alliance->setMaximumWidth(160);
    allianceLabel->setBuddy(m_alliance);
    auto* statPaste =
        button("StatPasteButton", QStringLiteral("Добавить статистику из буфера обмена"), m_statisticsFrame);
    // Storing the member table has no table to go to: "Добавить в базу данных" does nothing.
    auto* statProcess = button("StatProcessButton", QStringLiteral("Обработать статистику"), m_statisticsFrame);
    auto* statSave = button("StatSaveButton", QStringLiteral("Добавить в базу данных"), m_statisticsFrame);
    auto* statRow = new QHBoxLayout(m_statisticsFrame);
    statRow->addWidget(allianceLabel);
    statRow->addWidget(m_alliance);
    statRow->addWidget(statPaste);
    statRow->addWidget(statProcess);
    statRow->addWidget(statSave);
    statRow->addStretch();

    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QString::fromLatin1(objectName::kIntakeBox));

    // Both frames lie in one place above the box; one of them is shown at a time.
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_reportFrame, 0, 0);
    layout->addWidget(m_statisticsFrame, 0, 0);
    layout->addWidget(m_box, 1, 0);
    layout->setRowStretch(1, 1);
    showReportFrame();

    connect(paste, &QPushButton::clicked, this, &IntakePage::pasteReports);
    connect(parse, &QPushButton::clicked, this, &IntakePage::parseReports);
    connect(save, &QPushButton::clicked, this, &IntakePage::saveReports);
    connect(m_localSave, &QPushButton::clicked, this, &IntakePage::saveLocally);
    connect(statPaste, &QPushButton::clicked, this, &IntakePage::pasteReports);
    connect(statProcess, &QPushButton::clicked, this, &IntakePage::processStatistics);
    connect(m_box, &QPlainTextEdit::textChanged, this, &IntakePage::onUserEdit);
}

void IntakePage::showReportFrame()
{
    m_statisticsFrame->hide();
    m_reportFrame->show();
}

void IntakePage::showStatisticsFrame()
{
    m_reportFrame->hide();
    m_statisticsFrame->show();
}

void IntakePage::setBoxText(const QString& text)
{
    m_text = text;
    m_settingText = true;
    m_box->setPlainText(displayText(text));
    m_settingText = false;
}

void IntakePage::onUserEdit()
{
    // What the user types counts from then on; the box's own line breaks are plain LFs.
    if (!m_settingText)
        m_text = m_box->toPlainText();
}

void IntakePage::pasteReports()
{
    guarded(m_ports.prompter, QStringLiteral("Не удалось вставить текст из буфера обмена."), [&] {
        const QString text = m_ports.clipboard.text();
        // A UTF-16 unit is at least one byte of UTF-8, so a text with more units is too large without counting.
        const bool tooLarge = static_cast<std::size_t>(text.size()) > intake::kMaxPageBytes ||
                              static_cast<std::size_t>(text.toUtf8().size()) > intake::kMaxPageBytes;
        if (tooLarge)
            m_ports.prompter.inform(
                QStringLiteral("Текст в буфере обмена больше 256 МБ; страницы больше 256 МБ программа не читает."),
                kWarningTitle);
        else {
            setBoxText(text);
            m_status->clear(); // the last parse or save no longer describes the box
        }
    });
}

void IntakePage::parseReports()
{
    // The check box "Новая вселенная" as it is at this press decides the layout, saved or not.
    const intake::Layout layout = m_session.redesign ? intake::Layout::Redesign : intake::Layout::Classic;
    const DateTime now = toDateTime(m_ports.clock.now());

    // Copying a large box may run out of memory: that too is a failed parse, inside the guard.
    const QString failure = QStringLiteral("Не удалось обработать доклад.");
    guarded(m_ports.prompter, failure, [&] {
        BusyCursor busy;
        const std::string text = m_text.toStdString();
        const std::string universe = m_session.universeNumber.toStdString();
        intake::ParseResult result = intake::parseReports(layout, text, universe, m_session.marks, now);
        // Too many reports fails before anything changes: the box and the previous batch stay.
        if (!result.tooMany) {
            m_session.batch = std::move(result.batch);
            setBoxText(QString::fromStdString(result.log));
            const std::size_t found = m_session.batch.records.size();
            m_status->setText(
                QString::fromStdString(intake::foundStatus(found, intake::completeReports(m_session.batch))));
        }
        if (!result.ok || result.tooMany)
            m_ports.prompter.inform(QString::fromStdString(intake::parseFailureMessage(result.tooMany)), kWarningTitle);
    });
}

void IntakePage::saveReports()
{
    saveBatch(m_session.server ? Target::Server : Target::Local);
}

void IntakePage::saveLocally()
{
    saveBatch(Target::Local);
}

void IntakePage::setServerInUse(bool inUse)
{
    m_localSave->setVisible(inUse);
}

void IntakePage::saveBatch(Target target)
{
    const std::size_t count = m_session.batch.records.size();
    if (count == 0) {
        setBoxText(QString());
        return;
    }
    const QString failure = QStringLiteral("Не удалось добавить доклад.");
    // A page that failed to parse keeps its whole reports in front: those may be stored, on request.
    const std::size_t complete = intake::completeReports(m_session.batch);
    if (complete == 0) {
        m_status->setText(QStringLiteral("Доклады не сохранены"));
        m_ports.prompter.inform(failure, kWarningTitle);
        setBoxText(QString());
        return;
    }
    if (complete < count &&
        m_ports.prompter.ask(QString::fromStdString(intake::completeQuestion(complete)), QString()) != Answer::Ok)
        return; // nothing stored; the batch and the log stay for another look
    // All new rows in one transaction or none; a failed batch is kept whole, so a retry stores it as parsed.
    const auto& records = m_session.batch.records;
    const std::vector<intake::ReportRecord> rows(records.begin(),
                                                 records.begin() + static_cast<std::ptrdiff_t>(complete));
    intake::SaveCounts counts;
    bool serverRefused = false;
    const bool stored = guarded(m_ports.prompter, failure, [&] {
        if (target == Target::Local) {
            BusyCursor busy;
            counts = storage::ReportStore(m_session.database).saveBatch(rows);
            return;
        }
        try {
            runServerCall(m_reportFrame, [&counts, &rows, server = m_session.server] {
                counts = storage::ServerReportStore(*server).saveBatch(rows);
            });
        } catch (const storage::ServerError&) {
            serverRefused = true;
            throw;
        }
    });
    if (stored) {
        m_status->setText(QString::fromStdString(intake::savedStatus(counts)));
        m_ports.prompter.inform(QString::fromStdString(intake::savedMessage(counts)), kWarningTitle);
        m_session.batch = intake::ReportBatch{};
    } else {
        m_status->setText(QStringLiteral("Доклады не сохранены"));
    }
    // A save the alliance archive did not take keeps the box too: the user saves again, here or locally.
    if (!serverRefused)
        setBoxText(QString());
}

void IntakePage::processStatistics()
{
    const std::string tag = m_alliance->text().toStdString();
    const std::string text = m_text.toStdString();
    const QString failure = QStringLiteral("Не удалось обработать доклад.");
    guarded(m_ports.prompter, failure, [&] {
        BusyCursor busy;
        const intake::AllianceStats stats = intake::allianceStats(tag, text);
        // No member leaves the box as it is; members found before a failure stay in it.
        if (stats.members > 0)
            setBoxText(QString::fromStdString(stats.table));
        if (!stats.ok)
            m_ports.prompter.inform(failure, kWarningTitle);
    });
}

} // namespace talvir::ui
