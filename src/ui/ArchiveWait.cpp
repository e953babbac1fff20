// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ArchiveWait.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

namespace talvir::ui {

ArchiveWait::ArchiveWait(QWidget* parent) : m_parent(parent) {}

ArchiveWait::~ArchiveWait()
{
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

storage::LockWaitHook ArchiveWait::hook()
{
    return [this] { onWait(); };
}

void ArchiveWait::onWait()
{
    if (!m_status) {
        m_status = std::make_unique<QLabel>(QStringLiteral("Идёт сжатие базы данных. Программа ждёт его окончания…"),
                                            m_parent, Qt::Dialog | Qt::FramelessWindowHint);
        m_status->setObjectName(QStringLiteral("archiveWait"));
        m_status->setWindowTitle(QStringLiteral("Талвир"));
        m_status->setMargin(20);
        m_status->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_status->adjustSize();
        m_status->show();
        m_status->raise();
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_busy = true;
    }
    QApplication::processEvents();
}

} // namespace talvir::ui
