// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `guarded` runs a handler that may fail (storage, memory): any exception shows the handler's fixed text to the
// user and leaves one line for the developer on standard error, through Qt's message handler in the category
// "talvir": `talvir: <the fixed text without its final period>: <the exception's what()>`, without passwords.
//
//   guarded(prompter, "Не удалось добавить доклад.", [&] { BusyCursor busy; store.saveBatch(...); });
//   // on a full disk: the message box, and "talvir: Не удалось добавить доклад: database or disk is full"
#include "storage/ServerError.h"
#include "ui/ports/Ports.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcTalvir)

namespace talvir::ui {

// Writes the developer's line for a failure of the handler whose fixed text is `failureText`; `cause` is the
// exception's what(), or null when the exception carried no text.
void logFailure(const QString& failureText, const char* cause);

// Runs `handler`; on an exception shows `failureText` (title "Предупреждение"), logs it and returns false.
template <class Handler> bool guarded(Prompter& prompter, const QString& failureText, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const storage::ServerError& e) {
        prompter.inform(QString::fromStdString(e.what()), kWarningTitle);
        logFailure(failureText, e.what());
        return false;
    } catch (const std::exception& e) {
        prompter.inform(failureText, kWarningTitle);
        logFailure(failureText, e.what());
        return false;
    } catch (...) {
        // Every exception, std::bad_alloc included: no handler may end the program.
        prompter.inform(failureText, kWarningTitle);
        logFailure(failureText, nullptr);
        return false;
    }
}

} // namespace talvir::ui
