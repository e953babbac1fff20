// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ports/QtPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>

namespace talvir::ui {
namespace {

// A box with no title of its own carries the program's name, as message boxes of desktop programs do.
QString boxTitle(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QMessageBox::StandardButton showBox(const QString& text, const QString& title, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, boxTitle(title), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    // The busy pointer of a running handler must not hide the box's buttons.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (busy)
        QApplication::restoreOverrideCursor();
    return pressed;
}

} // namespace

void QtPrompter::inform(const QString& text, const QString& title)
{
    showBox(text, title, QMessageBox::Ok);
}

Answer QtPrompter::ask(const QString& text, const QString& title)
{
    // Closing the box with Escape or its close button reads as Cancel.
    return showBox(text, title, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

QString QtClipboard::text() const
{
    return QApplication::clipboard()->text(QClipboard::Clipboard);
}

void QtClipboard::setText(const QString& text)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString QtFileChooser::saveFileName(const QString& title, const QString& suggested, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv")); // "список" becomes "список.csv"
    // The dialog's buttons must not hide under the busy pointer of a running handler.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (busy)
        QApplication::restoreOverrideCursor();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

QString QtFileChooser::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (busy)
        QApplication::restoreOverrideCursor();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace talvir::ui
