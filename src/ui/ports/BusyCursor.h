// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The busy pointer for the life of a scope; it comes back on every path, exceptions included.
// The failure of a busy handler is caught by `guarded` (ui/Guarded.h).
//
//   guarded(prompter, "Не удалось добавить доклад.", [&] { BusyCursor busy; store.saveBatch(...); });
#include <QApplication>
#include <QCursor>

namespace talvir::ui {

class BusyCursor
{
  public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace talvir::ui
