// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OldArchive.h"

#include "storage/ArchiveLock.h"
#include "storage/JetConvert.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QProgressDialog>

#include <functional>
#include <optional>

namespace talvir::ui {

namespace {

constexpr std::size_t kReasonsShown = 20;

const QString kConversionFailed = QStringLiteral("Не удалось перенести старый архив.");

// Runs `work` with a progress dialog that follows its counts; the dialog has no cancel button, as the
// conversion is one transaction that either ends or changes nothing.
storage::ConvertCounts withProgress(QWidget* parent,
                                    const std::function<storage::ConvertCounts(const storage::ConvertProgress&)>& work)
{
    QProgressDialog dialog(QStringLiteral("Перенос старого архива…"), QString(), 0, 100, parent);
    dialog.setWindowTitle(QStringLiteral("Перенос старого архива"));
    dialog.setObjectName(QStringLiteral("convertProgress"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    const auto progress = [&](std::int64_t done, std::int64_t total) {
        dialog.setMaximum(static_cast<int>(std::max<std::int64_t>(total, 1)));
        dialog.setValue(static_cast<int>(std::min(done, total)));
        QApplication::processEvents();
    };
    return work(progress);
}

} // namespace

QString startQuestion(const std::filesystem::path& archive)
{
    const std::filesystem::path backup = storage::oldArchiveBackup(storage::archiveTarget(archive));
    return QStringLiteral("Найден архив старого формата (Access). Перенести его в новый формат? Старый файл "
                          "сохранится как ") +
           QString::fromStdString(backup.filename().string()) + QStringLiteral(".");
}

QString conversionMessage(const storage::ConvertCounts& counts)
{
    QString text =
        QStringLiteral("Старый архив перенесён.\n") + QString::fromStdString(storage::convertSummary(counts));
    for (std::size_t i = 0; i < counts.skipped.size() && i < kReasonsShown; ++i)
        text += QString::fromStdString(storage::skipReason(counts.skipped[i])) + QLatin1Char('\n');
    if (counts.skipped.size() > kReasonsShown)
        text += QStringLiteral("И ещё строк: %1.\n").arg(counts.skipped.size() - kReasonsShown);
    return text.trimmed();
}

StartConversion offerStartConversion(const std::filesystem::path& archive, Prompter& prompter, QWidget* parent)
{
    if (!storage::isJetFile(archive))
        return StartConversion::NotOld;
    if (prompter.ask(startQuestion(archive), QString()) != Answer::Ok)
        return StartConversion::Declined;
    try {
        const storage::ConvertCounts counts = withProgress(parent, [&](const storage::ConvertProgress& progress) {
            return storage::convertInPlace(archive, progress);
        });
        prompter.inform(conversionMessage(counts), QStringLiteral("Сообщение"));
        return StartConversion::Converted;
    } catch (const storage::JetError& e) {
        prompter.inform(QString::fromUtf8(e.what()) + QStringLiteral(" Старый файл снова называется «") +
                            QString::fromStdString(archive.filename().string()) + QStringLiteral("»."),
                        kWarningTitle);
    } catch (const std::exception& e) {
        prompter.inform(kConversionFailed + QStringLiteral(" Старый файл оставлен под своим именем."), kWarningTitle);
        logFailure(kConversionFailed, e.what());
    }
    return StartConversion::Failed;
}

bool convertIntoArchive(const std::filesystem::path& old, const std::filesystem::path& archive, Prompter& prompter,
                        QWidget* parent)
{
    try {
        const storage::ConvertCounts counts = withProgress(parent, [&](const storage::ConvertProgress& progress) {
            return storage::convertJetArchive(old, archive, progress);
        });
        prompter.inform(conversionMessage(counts), QStringLiteral("Сообщение"));
        return true;
    } catch (const storage::JetError& e) {
        prompter.inform(QString::fromUtf8(e.what()), kWarningTitle);
    } catch (const std::exception& e) {
        prompter.inform(kConversionFailed + QStringLiteral(" Архив оставлен без изменений."), kWarningTitle);
        logFailure(kConversionFailed, e.what());
    }
    return false;
}

} // namespace talvir::ui
