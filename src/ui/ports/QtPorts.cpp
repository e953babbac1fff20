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

// Runs `dialog` with the plain pointer: the busy pointer of a running handler must not hide its buttons.
int execWithPlainPointer(QDialog& dialog)
{
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int result = dialog.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    return result;
}

QMessageBox::StandardButton showBox(const QString& text, const QString& title, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, boxTitle(title), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return static_cast<QMessageBox::StandardButton>(execWithPlainPointer(box));
}

// The file the user chose in `dialog`, or an empty text.
QString chosenFile(QFileDialog& dialog)
{
    const bool chosen = execWithPlainPointer(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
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
    return chosenFile(dialog);
}

QString QtFileChooser::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace talvir::ui
