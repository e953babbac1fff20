// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Управление метками": label "Метка:", the prompt (promptLabel), the player or mark
// (playerLabel), the list of the universe's marks (markList) with the new-mark box (newMarkBox) lying
// exactly over it, three buttons on one spot of which one is visible, "Выбрать метку" (chooseButton),
// "Добавить новую метку" (addButton), "Удалить метку" (deleteButton), and "Отмена" (cancelButton); the menu
// "Метка" (metkamenu) switches modes: "Выбрать метку" (selectmetka), "Добавить метку" (InsertMetka),
// "Удалить метку" (DeleteMetka). A window of its own that never blocks the main window.
//
// The marks are those of the universe in the universe selector (session.universeNumber); every load replaces
// session.marks (MarkList, what the parsers read) unless there was nothing to load. Giving a mark closes the
// dialog, deleting one keeps it open and lists the marks afresh; both emit marksChanged(), as the stored reports
// changed. A delete first asks "Удалить метку «M»? Она снимется со всех докладов с этой меткой."; "Отмена"
// changes nothing. Deleting a mark that nothing of the universe carries (the list was loaded before the universe
// selector moved on) says "Метка не найдена." and lists the selected universe's marks.
//
// While the alliance archive is in use (session.server) the marks are its marks, read and written off the
// interface thread; a login that may only read lists "--" at once without writing, and giving or deleting a
// mark says "Нет прав на это действие в архиве альянса.".
//
//   MarkDialog dialog(session, prompter, &mainWindow);
//   dialog.openFor("О'Нил");   // choose mode, marks loaded, playerLabel "О'Нил", in front
//   choose "фарм", click chooseButton -> "Новая метка добавлена." / "Предупреждение", dialog closed
#include "ui/Session.h"

#include <QWidget>

#include <functional>

class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talvir::universe {
class MarkEditor;
}

namespace talvir::ui {

class MarkDialog : public QWidget
{
    Q_OBJECT
  public:
    enum class Mode { Choose, NewMark, Delete };

    MarkDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // The mark button of a row: a closed dialog opens in choose mode with the marks loaded; then `nickname`
    // becomes the current player and the dialog comes to the front.
    void openFor(const QString& nickname);
    QString currentPlayer() const { return m_player; }
    Mode mode() const { return m_mode; }

  signals:
    void marksChanged(); // a mark was given or deleted: the stored reports changed

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showMode(Mode mode);  // prompt, list or box, the one button
    void enterMode(Mode mode); // a menu item: the mode, its label and (but for a new mark) MetkaLoad
    void loadMarks();          // MetkaLoad
    // Runs `work` with the editor of the archive in use: the local file here, the alliance archive on a pool
    // thread; what it throws comes back here.
    void withEditor(const std::function<void(const universe::MarkEditor&)>& work);
    void giveMark(const QString& mark);
    void deleteMark();
    void showSelectedMark();

    Session& m_session;
    Prompter& m_prompter;
    Mode m_mode = Mode::Choose;
    QString m_player; // the current player: the nickname of the last mark button pressed

    QLabel* m_prompt = nullptr;
    QLabel* m_playerLabel = nullptr;
    QComboBox* m_list = nullptr;
    QLineEdit* m_newMark = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace talvir::ui
