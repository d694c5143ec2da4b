// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>

// Paints the icon at the requested side length from one set of coordinates on a 256 grid, scaled
// down by the painter. The side also selects the detail: up to 32 a three-point line with heavy
// strokes and no tile border, above that five points, and from 48 up a grid too.
QImage drawApplicationIcon(int side)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    // Keeps the corners outside the rounded tile transparent.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 256.0, side / 256.0); // drawn on a 256 grid
    const bool small = side <= 32;

    const QRectF tile(8, 8, 240, 240);
    QLinearGradient face(tile.topLeft(), tile.bottomRight());
    face.setColorAt(0.0, QColor(38, 132, 196));
    face.setColorAt(1.0, QColor(16, 72, 128));
    painter.setPen(small ? Qt::NoPen : QPen(QColor(10, 52, 96), 4));
    painter.setBrush(face);
    painter.drawRoundedRect(tile, 44, 44);

    if (side >= 48) {
        // Pen widths scale with the grid, so small icons need larger numbers: 5 at side 48 is
        // about 0.9 pixel, 3 at 128 is 1.5.
        painter.setPen(QPen(QColor(255, 255, 255, 60), side >= 128 ? 3 : 5));
        for (int line = 1; line < 4; ++line) {
            // Lines fall at 68, 128 and 188, dividing the tile into quarters.
            const double at = 8 + 60.0 * line;
            painter.drawLine(QPointF(at, 24), QPointF(at, 232));
            painter.drawLine(QPointF(24, at), QPointF(232, at));
        }
    }

    // Fewer vertices at small sizes, where eight dots would merge.
    const std::array<QPointF, 5> detailed{QPointF(46, 176), QPointF(92, 92), QPointF(148, 124), QPointF(196, 64),
                                          QPointF(212, 196)};
    const std::array<QPointF, 3> simple{QPointF(48, 188), QPointF(120, 76), QPointF(208, 176)};
    const QPointF* points = small ? simple.data() : detailed.data();
    const int count = small ? int(simple.size()) : int(detailed.size());

    QPainterPath polyline(points[0]);
    for (int i = 1; i < count; ++i)
        polyline.lineTo(points[i]);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, small ? 26 : 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(polyline);

    const double radius = small ? 30 : 19;
    painter.setPen(QPen(Qt::white, small ? 10 : 7));
    painter.setBrush(QColor(255, 112, 40));
    // The dots come after the line so that they cover its corners.
    for (int i = 0; i < count; ++i)
        painter.drawEllipse(points[i], radius, radius);
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}
