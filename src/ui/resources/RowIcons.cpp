// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resources/RowIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace talvir::ui {
namespace {

// Everything is drawn on a 16-unit grid and scaled, so both sizes come from one drawing.
void draw(QPainter& p, RowIcon which)
{
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case RowIcon::MarkReport: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 240, 255));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        QPen pen(QColor(20, 130, 40), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
        break;
    }
    case RowIcon::Transport: {
        QPainterPath hull;
        hull.moveTo(1.5, 9.5);
        hull.lineTo(14.5, 9.5);
        hull.lineTo(12, 13.5);
        hull.lineTo(4, 13.5);
        hull.closeSubpath();
        p.setPen(QPen(QColor(40, 60, 110), 1));
        p.setBrush(QColor(70, 110, 190));
        p.drawPath(hull);
        p.setBrush(QColor(200, 140, 40));
        p.drawRect(QRectF(4.5, 5.5, 3, 4));
        p.drawRect(QRectF(8.5, 3.5, 3, 6));
        break;
    }
    case RowIcon::Statistics: {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.setPen(Qt::NoPen);
        const std::array<QColor, 3> colours{QColor(200, 60, 50), QColor(230, 170, 30), QColor(50, 140, 200)};
        const std::array<double, 3> heights{6, 11, 8};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[static_cast<std::size_t>(i)]);
            const double h = heights[static_cast<std::size_t>(i)];
            p.drawRect(QRectF(2.5 + i * 4, 14 - h, 3, h));
        }
        break;
    }
    case RowIcon::PlayerMark: {
        QPainterPath tag;
        tag.moveTo(1.5, 6);
        tag.lineTo(6, 1.5);
        tag.lineTo(14.5, 1.5);
        tag.lineTo(14.5, 14.5);
        tag.lineTo(6, 14.5);
        tag.lineTo(1.5, 10);
        tag.closeSubpath();
        p.setPen(QPen(QColor(120, 70, 10), 1));
        p.setBrush(QColor(250, 200, 80));
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(5.5, 8), 1.6, 1.6);
        break;
    }
    case RowIcon::Delete: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 232, 230));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        p.setPen(QPen(QColor(200, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        break;
    }
    }
}

QIcon makeIcon(RowIcon which)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.scale(size / 16.0, size / 16.0);
        draw(p, which);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon rowIcon(RowIcon which)
{
    return makeIcon(which);
}

} // namespace talvir::ui
