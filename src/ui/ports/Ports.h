// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows need from the desktop, behind small interfaces: message boxes and OK/Cancel questions,
// the clipboard's plain text, the clock and the standard file dialog. Only app/main.cpp creates the Qt versions
// (QtPorts.h); tests pass fakes that record every message and answer questions from a script.
//
//   prompter.inform("Новые докдады добавлены [ 3 ]", "Предупреждение");
//   if (prompter.ask("Удалить 3 Вселенную?", "") != Answer::Ok) return;
#include <QDateTime>
#include <QString>

namespace talvir::ui {

enum class Answer { Ok, Cancel };

class Prompter
{
  public:
    virtual ~Prompter() = default;
    // A message box with one OK button and no icon; an empty title means "no title of its own".
    virtual void inform(const QString& text, const QString& title) = 0;
    // OK and Cancel; anything but OK (closing the box included) is Cancel.
    virtual Answer ask(const QString& text, const QString& title) = 0;
};

class ClipboardPort
{
  public:
    virtual ~ClipboardPort() = default;
    virtual QString text() const = 0; // plain text; empty when the clipboard holds none
    virtual void setText(const QString& text) = 0;
};

class FileChooser
{
  public:
    virtual ~FileChooser() = default;
    // The standard "save as" dialog starting at `suggested`, offering files of `filter`; the chosen path
    // (its overwrite already confirmed by the user), or empty when the user cancelled.
    virtual QString saveFileName(const QString& title, const QString& suggested, const QString& filter) = 0;
    // The standard "open" dialog starting in `folder`, offering files of `filter`; the chosen existing file, or
    // empty when the user cancelled.
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
};

class ClockPort
{
  public:
    virtual ~ClockPort() = default;
    virtual QDateTime now() const = 0; // local time
};

// The title most messages carry.
inline const QString kWarningTitle = QStringLiteral("Предупреждение");

} // namespace talvir::ui
