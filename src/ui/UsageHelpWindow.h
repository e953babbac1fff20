// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window "Как пользоваться" ("Справка" > "Как пользоваться", F1): the Russian guide to the program,
// an HTML page compiled into the program (docs/help/usage.html with its screenshots, under :/help/) shown in
// a rich-text browser. Its contents list links to the twelve sections; links to other pages open nothing
// outside the program. It never blocks the main window and keeps its place and position while the program runs.
//
//   UsageHelpWindow help(&mainWindow);
//   help.open();            // shown, raised, centred over the main window the first time, fitting the screen
//   help.browser()->source() == QUrl("qrc:/help/usage.html")
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace talvir::ui {

class UsageHelpWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit UsageHelpWindow(QWidget* parent = nullptr);

    void open();
    QTextBrowser* browser() const { return m_browser; }

    static const QUrl& pageUrl();

  private:
    QTextBrowser* m_browser = nullptr;
    bool m_placed = false;
};

} // namespace talvir::ui
