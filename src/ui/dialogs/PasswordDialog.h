// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question for the alliance archive's password, when the server asks for one and none was given: the
// question ("Пароль для архива альянса host/база (login):", questionText), the box (passwordBox, its text
// never shown) and "ОК" (passwordOk, also Enter) and "Отмена" (passwordCancel, also closing the window).
// A window of its own that never blocks the main window; the box is emptied whenever it closes.
//
//   dialog.ask("Пароль для архива альянса h/a (anna):");  type, "ОК" -> answered("s3cret")
//   "Отмена" -> answered(std::nullopt)
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace talvir::ui {

class PasswordDialog : public QWidget
{
    Q_OBJECT
  public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    void ask(const QString& question);
    // Closes the question without an answer (the attempt that asked was given up).
    void withdraw();

  signals:
    void answered(const std::optional<QString>& password);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void answer(const std::optional<QString>& password);

    QLabel* m_question = nullptr;
    QLineEdit* m_box = nullptr;
    bool m_open = false;
};

} // namespace talvir::ui
