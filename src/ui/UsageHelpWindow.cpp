// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UsageHelpWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace talvir::ui {

const QUrl& UsageHelpWindow::pageUrl()
{
    static const QUrl url(QStringLiteral("qrc:/help/usage.html"));
    return url;
}

UsageHelpWindow::UsageHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("UsageHelpWindow"));
    setWindowTitle(QStringLiteral("Как пользоваться"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("usageText"));
    // The guide lives in the program; a link that leaves it (none should) must not start another program.
    m_browser->setOpenExternalLinks(false);
    m_browser->setSource(pageUrl());

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);

    resize(860, 640);
}

void UsageHelpWindow::open()
{
    if (!m_placed) {
        // The first opening: no larger than the screen, over the middle of the main window, wholly on screen.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* screen = owner ? owner->screen() : this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        if (area.isValid())
            resize(size().boundedTo(area.size() - QSize(40, 60)));
        QPoint topLeft = owner ? owner->geometry().center() - QPoint(width() / 2, height() / 2) : pos();
        if (area.isValid()) {
            topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
            topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(topLeft);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

} // namespace talvir::ui
