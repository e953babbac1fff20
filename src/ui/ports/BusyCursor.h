#pragma once
// The busy pointer for the life of a scope; it comes back on every path, exceptions included.
// `guarded` runs a handler that may fail (storage, memory): any exception shows the handler's fixed text.
//
//   guarded(prompter, "Не удалось добавить доклад.", [&] { BusyCursor busy; store.saveBatch(...); });
#include "ui/ports/Ports.h"

#include <QApplication>
#include <QCursor>

#include <exception>
#include <utility>

namespace talvir::ui {

class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs `handler`; on an exception shows `failureText` (title "Предупреждение") and returns false.
template <class Handler>
bool guarded(Prompter& prompter, const QString& failureText, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        // Every exception, std::bad_alloc included: no handler may end the program.
        prompter.inform(failureText, kWarningTitle);
        return false;
    }
}

} // namespace talvir::ui
