// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pages/ClipTextBox.h"

#include "ui/pages/ObjectNames.h"

#include <QTextCursor>

namespace talvir::ui {

ClipTextBox::ClipTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QString::fromLatin1(objectName::kReportTextBox));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

void ClipTextBox::selectWholeText()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ClipTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    selectWholeText();
}

void ClipTextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    selectWholeText();
}

} // namespace talvir::ui
