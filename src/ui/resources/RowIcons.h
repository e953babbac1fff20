#pragma once
// The pictures of the four buttons of a report row, drawn once with QPainter so the program ships no image
// files: a check mark (mark the report), a small ship (transport), bars (statistics) and a tag (player mark).
//
//   button->setIcon(rowIcon(RowIcon::Transport));
#include <QIcon>

namespace talvir::ui {

enum class RowIcon { MarkReport, Transport, Statistics, PlayerMark };

// 16 x 16 pixels (and 32 x 32 for high-density screens), drawn anew on every call: callers keep the icon
// (a process-wide cache would outlive the QApplication).
QIcon rowIcon(RowIcon which);

} // namespace talvir::ui
