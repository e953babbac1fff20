// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report text box of the detail tab (`ClipTextBox`): read-only, and its whole text is selected whenever
// the user activates it, by a click or by moving the focus into it (`SetSelected`), so the ordinary copy
// command takes the whole report for the battle simulator. The box itself never writes the clipboard.
//
//   box.setPlainText("Сырье на Колония ...");
//   QTest::mouseClick(box.viewport(), Qt::LeftButton);   // box.textCursor().selectedText() is the whole text
#include <QPlainTextEdit>

namespace talvir::ui {

class ClipTextBox : public QPlainTextEdit
{
    Q_OBJECT
  public:
    explicit ClipTextBox(QWidget* parent = nullptr);

    // SetSelected: selection start 0, length the whole text.
    void selectWholeText();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    // A click first places the cursor where it lands; the whole text is selected once the button comes up.
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace talvir::ui
