// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ListExport.h"

#include "browse/ResultExport.h"
#include "storage/Connection.h"
#include "ui/ports/BusyCursor.h"

#include <QDir>
#include <QProgressDialog>
#include <QSaveFile>

#include <exception>
#include <memory>
#include <optional>

namespace talvir::ui {
namespace {

const QString kMessageTitle = QStringLiteral("Сообщение");

QString notWritten(const QString& path, const QString& reason)
{
    return QStringLiteral("Не удалось записать файл «%1»: %2. Список не сохранён.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

void exportList(QWidget* parent, const std::filesystem::path& database, Ports& ports, const browse::ResultIndex& result)
{
    if (result.size() == 0) {
        ports.prompter.inform(
            QStringLiteral("Список докладов пуст: сначала выберите доклады кнопкой «Выполнить» на вкладке «Доклады»."),
            kWarningTitle);
        return;
    }
    if (!ports.files) {
        ports.prompter.inform(QStringLiteral("Выбор файла здесь недоступен."), kWarningTitle);
        return;
    }
    const QString path = ports.files->saveFileName(QStringLiteral("Экспорт списка"),
                                                   QDir::home().filePath(QStringLiteral("доклады.csv")),
                                                   QStringLiteral("Таблица CSV (*.csv);;Все файлы (*)"));
    if (path.isEmpty())
        return;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ports.prompter.inform(notWritten(path, file.errorString()), kWarningTitle);
        return;
    }

    std::unique_ptr<QProgressDialog> progress;
    std::optional<BusyCursor> busy;
    if (result.size() > kExportProgressRows) {
        progress =
            std::make_unique<QProgressDialog>(QStringLiteral("Экспорт списка докладов…"), QStringLiteral("Отмена"), 0,
                                              static_cast<int>(result.size()), parent);
        progress->setObjectName(QStringLiteral("exportProgress"));
        progress->setWindowTitle(QStringLiteral("Экспорт списка"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setValue(0);
        progress->show();
    } else {
        busy.emplace();
    }

    browse::CsvOutcome outcome;
    try {
        storage::Connection connection = storage::Connection::openExisting(database, true);
        outcome = browse::writeResultCsv(
            connection, result, 0, result.size(),
            [&](std::string_view text) {
                return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
            },
            [&](std::size_t done) {
                if (!progress)
                    return true;
                progress->setValue(static_cast<int>(done));
                return !progress->wasCanceled();
            });
    } catch (const std::exception& e) {
        file.cancelWriting();
        progress.reset();
        busy.reset();
        ports.prompter.inform(QStringLiteral("Не удалось прочитать доклады из базы данных: %1. Список не сохранён.")
                                  .arg(QString::fromUtf8(e.what())),
                              kWarningTitle);
        return;
    }
    progress.reset();
    busy.reset();

    switch (outcome.end) {
    case browse::CsvEnd::Stopped:
        file.cancelWriting();
        ports.prompter.inform(QStringLiteral("Экспорт списка отменён, файл не записан."), kMessageTitle);
        return;
    case browse::CsvEnd::WriteFailed:
        ports.prompter.inform(notWritten(path, file.errorString()), kWarningTitle);
        file.cancelWriting();
        return;
    case browse::CsvEnd::Written:
        break;
    }
    if (!file.commit()) {
        ports.prompter.inform(notWritten(path, file.errorString()), kWarningTitle);
        return;
    }
    ports.prompter.inform(QStringLiteral("Список сохранён в файл «%1». Докладов в нём: %2.")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(static_cast<qulonglong>(outcome.rows)),
                          kMessageTitle);
}

} // namespace talvir::ui
