// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace talvir::ui {
namespace {

const QScreen* screenOf(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame's margins around the window's own area; before the window has a frame, those of `like`.
QMargins frameMargins(const QWidget* window, const QWidget* like)
{
    const auto of = [](const QWidget* w) {
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    const QMargins own = of(window);
    return own.isNull() && like ? of(like) : own;
}

} // namespace

QRect fitInside(const QRect& frame, const QRect& available)
{
    if (available.isEmpty() || available.contains(frame))
        return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

void placeOver(QWidget* window, const QWidget* owner)
{
    if (!window || window->isVisible())
        return;
    const QWidget* over = owner ? owner->window() : nullptr;
    const QRect available = screenOf(over)->availableGeometry();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QMargins margins = frameMargins(window, over);
    QRect frame(QPoint(0, 0), window->size().grownBy(margins));
    frame.moveCenter(over ? over->frameGeometry().center() : available.center());
    window->setGeometry(fitInside(frame, available).marginsRemoved(margins));
}

namespace {

// Brings the frame inside the available area of the window's screen unless it is maximized or full screen.
void bringInside(QWidget* window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect available = screenOf(window)->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (available.contains(frame))
        return;
    window->setGeometry(fitInside(frame, available).marginsRemoved(frameMargins(window, nullptr)));
}

// A window manager puts its frame (the title bar) around a window only after the first show, so the frame is
// checked again once it is there; a platform without frames stops after about a second.
void bringInsideOnceFramed(QWidget* window, int triesLeft)
{
    QTimer::singleShot(100, window, [window, triesLeft] {
        if (window->frameGeometry() != window->geometry())
            bringInside(window);
        else if (triesLeft > 1)
            bringInsideOnceFramed(window, triesLeft - 1);
    });
}

} // namespace

void keepOnScreen(QWidget* window)
{
    bringInside(window);
    bringInsideOnceFramed(window, 10);
}

} // namespace talvir::ui
