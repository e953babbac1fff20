// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While a compaction holds the archive, the program waits for it and says so: a small status window
// "Идёт сжатие базы данных. Программа ждёт его окончания…" with the busy pointer, drawn while the wait goes on.
// Nothing shows when the lock is had at once.
//
//   ArchiveWait wait;
//   storage::ArchiveOpening o = storage::openArchive(path, storage::ArchiveNeed::CreateMissing, wait.hook());
//   // the status window and the busy pointer go with `wait`
#include "storage/ArchiveLock.h"

#include <memory>

class QLabel;
class QWidget;

namespace talvir::ui {

class ArchiveWait
{
  public:
    explicit ArchiveWait(QWidget* parent = nullptr);
    ~ArchiveWait();
    ArchiveWait(const ArchiveWait&) = delete;
    ArchiveWait& operator=(const ArchiveWait&) = delete;

    // For the lock's wait: the first call shows the status and the busy pointer, every call lets the
    // windows draw themselves.
    storage::LockWaitHook hook();

  private:
    void onWait();

    QWidget* m_parent = nullptr;
    std::unique_ptr<QLabel> m_status; // object name "archiveWait", made when the wait begins
    bool m_busy = false;
};

} // namespace talvir::ui
