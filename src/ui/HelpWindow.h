// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window "Cправка" (its caption begins with a Latin C): the program's name and version, the history
// of changes and a "Закрыть" button. It never blocks the main window; every opening writes the history anew.
//
//   HelpWindow help(&mainWindow);   // a window of its own that goes away with the main window
//   help.open();                    // shown and raised; the box reads "\tИстория изменений\n\r1) Добавлена ..."
//   close button "Закрыть" (objectName CloseButton) hides it again
//   help.setDatabaseFile("/home/u/.local/share/talvir/zartadb.mdb");  // "Файл базы данных: /home/u/..."
#include <QWidget>

#include <filesystem>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace talvir::ui {

class HelpWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void open();
    // The archive the program works on, shown under the program line so the user can find the file.
    void setDatabaseFile(const std::filesystem::path& file);
    // The history exactly as the box receives it, line breaks LF CR included.
    QString historyText() const { return m_history; }

  private:
    QLabel* m_title = nullptr;
    QLabel* m_file = nullptr;
    QPlainTextEdit* m_box = nullptr;
    QPushButton* m_close = nullptr;
    QString m_history;
    bool m_placed = false;
};

} // namespace talvir::ui
