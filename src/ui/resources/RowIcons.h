// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the row buttons of the report list and the marked list, drawn with QPainter so the program
// ships no image files: a check mark (mark the report), a small ship (transport), bars (statistics), a tag
// (player mark) and a red cross (delete a marked report).
//
//   button->setIcon(rowIcon(RowIcon::Transport));
#include <QIcon>

namespace talvir::ui {

enum class RowIcon { MarkReport, Transport, Statistics, PlayerMark, Delete };

// 16 x 16 pixels (and 32 x 32 for high-density screens), drawn anew on every call: callers keep the icon
// (a process-wide cache would outlive the QApplication).
QIcon rowIcon(RowIcon which);

} // namespace talvir::ui
