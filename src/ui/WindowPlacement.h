// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window goes on the screens there are now: a remembered place is kept while it fits the available
// area of a screen, else it is brought inside; a dialog opens centred over the window it belongs to and
// never larger than the screen.
//
//   fitInside({2300, 400, 1200, 700}, {0, 0, 1920, 1080});   // {720, 380, 1200, 700}
//   fitInside({600, 150, 1400, 900}, {0, 0, 1024, 600});     // {0, 0, 1024, 600}
//   placeOver(dialog, mainWindow);   // before the dialog is shown
#include <QRect>

class QWidget;

namespace talvir::ui {

// `frame` when it lies inside `available`; else its size bounded by the area's and the rect moved the least
// way that puts it inside.
QRect fitInside(const QRect& frame, const QRect& available);

// A hidden top-level `window` gets its size (bounded by the screen of `owner`) and is centred over `owner`'s
// window, inside that screen's available area. A shown one is left where the user put it.
void placeOver(QWidget* window, const QWidget* owner);

// The main window, once shown: its frame brought inside the available area of its screen unless it is
// maximized or full screen, now and again once the window manager has put its frame around it (so a window
// that fills a small screen keeps its title bar and bottom edge on it).
void keepOnScreen(QWidget* window);

} // namespace talvir::ui
