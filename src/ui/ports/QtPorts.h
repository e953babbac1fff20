// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own versions of the window ports, created only by app/main.cpp: message boxes without an
// icon (OK alone, or OK and Cancel), the system clipboard's plain text, the system clock and the standard
// save dialog.
//
//   QtPrompter prompter;  QtClipboard clipboard;  SystemClock clock;  QtFileChooser files;
//   Ports ports{prompter, clipboard, clock, &files};
//   prompter.inform("Новые докдады добавлены [ 3 ]", "Предупреждение");   // one OK button, no icon
#include "ui/ports/Ports.h"

namespace talvir::ui {

class QtPrompter : public Prompter
{
  public:
    void inform(const QString& text, const QString& title) override;
    Answer ask(const QString& text, const QString& title) override;
};

class QtClipboard : public ClipboardPort
{
  public:
    QString text() const override;
    void setText(const QString& text) override;
};

class QtFileChooser : public FileChooser
{
  public:
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
};

class SystemClock : public ClockPort
{
  public:
    QDateTime now() const override;
};

} // namespace talvir::ui
