// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SplashWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

namespace talvir::ui {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashWindow"));
    m_picture = drawPicture();
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Image1"));
    m_label->setPixmap(m_picture);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    setFixedSize(kWidth, kHeight);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::onTimer);
}

void SplashWindow::start()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    m_timer.start();
}

void SplashWindow::onTimer()
{
    m_timer.stop();
    emit timeUp();
}

// A night sky with a ringed planet and the program's name. The stars come from a fixed seed, so the
// picture is the same on every start.
QPixmap SplashWindow::drawPicture()
{
    QPixmap pixmap(kWidth, kHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, QColor(6, 8, 28));
    sky.setColorAt(0.6, QColor(18, 22, 64));
    sky.setColorAt(1.0, QColor(48, 18, 70));
    p.fillRect(pixmap.rect(), sky);

    QRandomGenerator stars(2101);
    for (int i = 0; i < 220; ++i) {
        const double x = stars.bounded(kWidth);
        const double y = stars.bounded(kHeight);
        const int shade = 140 + stars.bounded(116);
        const double r = stars.bounded(10) == 0 ? 1.4 : 0.6;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(shade, shade, 255));
        p.drawEllipse(QPointF(x, y), r, r);
    }

    const QPointF centre(345, 150);
    const double radius = 78;
    // The back half of the ring, then the planet, then the front half over it.
    const QRectF ring(centre.x() - 140, centre.y() - 26, 280, 52);
    QPen ringPen(QColor(210, 180, 120, 200), 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(ringPen);
    p.drawArc(ring, 0, 180 * 16);

    QRadialGradient body(centre - QPointF(30, 30), radius * 1.6);
    body.setColorAt(0.0, QColor(120, 190, 255));
    body.setColorAt(0.5, QColor(40, 90, 170));
    body.setColorAt(1.0, QColor(5, 15, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);

    p.setBrush(Qt::NoBrush);
    p.setPen(ringPen);
    p.drawArc(ring, 180 * 16, 180 * 16);

    QFont title(QStringLiteral("Serif"));
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    QPainterPath name;
    name.addText(32, 120, title, QStringLiteral("Талвир"));
    p.setPen(QPen(QColor(20, 10, 40), 3));
    p.setBrush(QColor(240, 220, 150));
    p.drawPath(name);

    QFont version(QStringLiteral("Sans"));
    version.setPixelSize(22);
    p.setFont(version);
    p.setPen(QColor(200, 210, 255));
    p.drawText(QPointF(36, 156), QStringLiteral("2.1"));
    return pixmap;
}

} // namespace talvir::ui
