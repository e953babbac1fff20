// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Архив альянса" ("Файл" > "Архив альянса…"): the address (serverAddress), the buttons
// "Подключиться" (connectServer) and "Отключиться" (disconnectServer) and the state (serverState). A window
// of its own that never blocks the main window; it follows the window's AllianceLink.
//
//   Disconnected: "Не подключено: доклады и метки — в локальном архиве."; address and "Подключиться" usable
//   Connecting:   "Подключение…"; only "Отключиться" usable (it gives the attempt up)
//   Connected:    "Подключено: host/база (login)"; only "Отключиться" usable
//   Lost:         "Нет связи: <reason>"; "Подключиться" connects again to the same archive, "Отключиться"
//                 goes back to the local archive
// The address the user typed stays in the box without its password once "Подключиться" is pressed; a failed
// attempt shows its message as the state until the next one.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvir::ui {

class AllianceLink;

class AllianceDialog : public QWidget
{
    Q_OBJECT
  public:
    AllianceDialog(AllianceLink& link, QWidget* parent = nullptr);

    // The address shown when the dialog opens (the remembered one, without its password); while an attempt
    // runs or a connection is open the box shows that one's address instead.
    void setAddress(const QString& address);

  private:
    void connectPressed();
    void showState();

    AllianceLink& m_link;
    QLineEdit* m_address = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_disconnect = nullptr;
    QLabel* m_state = nullptr;
    QString m_failure; // the last attempt's message, shown until the next attempt
};

} // namespace talvir::ui
