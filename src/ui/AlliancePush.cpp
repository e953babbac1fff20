// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AlliancePush.h"

#include "intake/IntakeSummary.h"
#include "storage/ReportPush.h"
#include "storage/ReportStore.h"
#include "storage/ServerReportStore.h"
#include "ui/Guarded.h"
#include "ui/ServerCall.h"

#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <exception>

namespace talvir::ui {

namespace {

const QString kPushFailed = QStringLiteral("Не удалось отправить доклады в архив альянса.");

QString sentText(const storage::PushProgress& progress)
{
    return QStringLiteral("Отправлено докладов: %1 (новых %2, уже были %3)")
        .arg(progress.committed.stored + progress.committed.skipped)
        .arg(progress.committed.stored)
        .arg(progress.committed.skipped);
}

} // namespace

void pushToAlliance(QWidget* parent, const std::filesystem::path& database,
                    const std::shared_ptr<storage::ServerConnection>& server, Prompter& prompter)
{
    if (!server)
        return;
    QProgressDialog dialog(QStringLiteral("Отправка докладов в архив альянса…"), QStringLiteral("Отмена"), 0, 0,
                           parent);
    dialog.setWindowTitle(QStringLiteral("Отправка докладов"));
    dialog.setObjectName(QStringLiteral("pushProgress"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.show();
    // "Отмена" is read by the push between batches; the batch being sent still commits.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [cancelled, &dialog] {
        cancelled->store(true);
        dialog.setLabelText(QStringLiteral("Отправка останавливается после этой порции…"));
    });
    QPointer<QProgressDialog> shown(&dialog);

    storage::PushProgress progress;
    bool stopped = false; // the push ended at "Отмена" (closing the window later counts no more)
    QString failure;
    try {
        runServerCall(nullptr, [&, server] {
            pushReports(storage::ReportStore(database), storage::ServerReportStore(*server), std::nullopt, progress,
                        [&](const storage::PushProgress& now) {
                            QMetaObject::invokeMethod(
                                &dialog,
                                [shown, cancelled, text = sentText(now)] {
                                    if (shown && !cancelled->load())
                                        shown->setLabelText(text);
                                },
                                Qt::QueuedConnection);
                            stopped = cancelled->load();
                            return !stopped;
                        });
        });
    } catch (const storage::ServerError& e) {
        failure = QString::fromStdString(e.what());
        logFailure(kPushFailed, e.what());
    } catch (const std::exception& e) {
        failure = kPushFailed;
        logFailure(kPushFailed, e.what());
    } catch (...) {
        failure = kPushFailed;
        logFailure(kPushFailed, nullptr);
    }
    dialog.close();
    QString text = QString::fromStdString(intake::savedMessage(progress.committed));
    if (const std::string left = storage::withoutKeyMessage(progress); !left.empty())
        text += QStringLiteral("\n") + QString::fromStdString(left);
    if (!failure.isEmpty())
        text = failure + QStringLiteral("\n\n") + text;
    else if (stopped)
        text = QStringLiteral("Отправка остановлена.\n\n") + text;
    prompter.inform(text, kWarningTitle);
}

} // namespace talvir::ui
