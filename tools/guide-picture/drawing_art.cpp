// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing_art.h"

#include "art_style.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

// Paints the drawing area and the command line of the guide picture. paintDrawingArea works from
// back to front: background, grid, view label, axis icon, then the polyline and its grips, at
// points that fitIntoBox has scaled from survey coordinates into the plot box. It hands those
// points back in painter coordinates, in the order of the vertices. The list must hold at least
// two different points, since the scale divides by their extent and the path starts at the first
// one.
QList<QPointF> fitIntoBox(const QList<QPointF>& vertices, const QRectF& box)
{
    const auto [left, right] = std::minmax_element(vertices.begin(), vertices.end(),
                                                   [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [bottom, top] = std::minmax_element(vertices.begin(), vertices.end(),
                                                   [](QPointF a, QPointF b) { return a.y() < b.y(); });
    // The smallest Y goes in as the rectangle's top, which keeps the height positive.
    const QRectF extent(QPointF(left->x(), bottom->y()), QPointF(right->x(), top->y()));
    // The smaller ratio fits both directions without distortion: an extent of 50 by 50 in a box of
    // 200 by 100 gives min(4, 2) = 2.
    const double scale = std::min(box.width() / extent.width(), box.height() / extent.height());
    // Only X uses the offset, as Y is mirrored about the centre below. With a box centre of 300,
    // an extent centre of 50 and scale 2 it is 200, so x = 60 lands at 320.
    const QPointF offset(box.center().x() - extent.center().x() * scale, 0);
    QList<QPointF> fitted;
    for (const QPointF& vertex : vertices)
        // Survey Y grows up the screen.
        fitted.append(QPointF(offset.x() + vertex.x() * scale,
                              box.center().y() - (vertex.y() - extent.center().y()) * scale));
    return fitted;
}

void paintGrid(QPainter& painter, const QRect& area)
{
    for (int x = area.left() + 12, line = 0; x < area.right(); x += 24, ++line) {
        painter.setPen(line % 5 ? QColor(40, 48, 58) : QColor(50, 60, 73));
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    // Counted from the bottom up, so the brighter lines of both directions start at the lower left
    // corner.
    for (int y = area.bottom() - 12, line = 0; y > area.top(); y -= 24, ++line) {
        painter.setPen(line % 5 ? QColor(40, 48, 58) : QColor(50, 60, 73));
        painter.drawLine(area.left(), y, area.right(), y);
    }
}

void paintUcsIcon(QPainter& painter, QPointF origin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor axis(200, 206, 214);
    painter.setPen(QPen(axis, 1.6));
    painter.drawLine(origin, origin + QPointF(38, 0));
    painter.drawLine(origin, origin + QPointF(0, -38));
    painter.setBrush(axis);
    // The arrowhead begins at 36 while the shaft runs to 38, so no gap shows between them.
    painter.drawPolygon(QPolygonF{origin + QPointF(44, 0), origin + QPointF(36, -3.5), origin + QPointF(36, 3.5)});
    painter.drawPolygon(QPolygonF{origin + QPointF(0, -44), origin + QPointF(-3.5, -36), origin + QPointF(3.5, -36)});
    painter.drawRect(QRectF(origin + QPointF(-3, -3), QSizeF(6, 6)));
    painter.restore();
    art::drawText(painter, QRectF(origin + QPointF(40, 2), QSizeF(14, 14)), "X", art::uiFont(12, true), axis,
                  Qt::AlignCenter);
    art::drawText(painter, QRectF(origin + QPointF(4, -52), QSizeF(14, 14)), "Y", art::uiFont(12, true), axis,
                  Qt::AlignCenter);
}

void paintGrip(QPainter& painter, QPointF centre, QSizeF size)
{
    painter.setPen(QPen(QColor(12, 32, 90), 1));
    painter.setBrush(QColor(44, 110, 240));
    painter.drawRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
}

} // namespace

QList<QPointF> paintDrawingArea(QPainter& painter, const QRect& area, const QRectF& plotBox,
                                const QList<QPointF>& vertices)
{
    painter.save();
    // Keeps the halo and the grips from spilling over the area's edge; the restore at the end
    // lifts the clip.
    painter.setClipRect(area);
    painter.fillRect(area, art::drawingBackground);
    paintGrid(painter, area);
    art::drawText(painter, QRectF(area.left() + 8, area.top() + 5, 220, 16), "[-][Сверху][2D-каркас]",
                  art::uiFont(12), QColor(200, 206, 214));
    paintUcsIcon(painter, QPointF(area.left() + 22, area.bottom() - 18));

    const QList<QPointF> points = fitIntoBox(vertices, plotBox);
    QPainterPath polyline(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        polyline.lineTo(points[i]);
    painter.setRenderHint(QPainter::Antialiasing);
    // drawPath also fills with the current brush, which would colour the inside of the open
    // polyline.
    painter.setBrush(Qt::NoBrush);
    // Selected objects: a soft blue halo under a dashed line.
    painter.setPen(QPen(QColor(80, 140, 255, 90), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(polyline);
    // Flat caps keep the gaps open, where round ones would lengthen every dash.
    painter.setPen(QPen(QColor(235, 240, 248), 1.8, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(polyline);
    // Grips are drawn without smoothing, for crisp edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (qsizetype i = 1; i < points.size(); ++i)
        paintGrip(painter, (points[i - 1] + points[i]) / 2, QSizeF(7, 4));
    // Drawn after the middle grips, so that on a short segment the vertex grips stay on top.
    for (const QPointF& point : points)
        paintGrip(painter, point, QSizeF(9, 9));
    painter.restore();
    return points;
}

void paintCommandLine(QPainter& painter, const QRect& bar)
{
    // No state is saved here: the pen and font of the last text stay set on the caller's painter.
    painter.fillRect(bar, QColor(236, 239, 243));
    painter.setPen(art::chromeBorder);
    painter.drawLine(bar.topLeft(), bar.topRight());
    art::drawText(painter, QRectF(bar.left() + 6, bar.top(), 16, bar.height()), "×", art::uiFont(14),
                  art::chromeMuted, Qt::AlignCenter);
    art::drawText(painter, QRectF(bar.left() + 28, bar.top(), 30, bar.height()), "▸_", art::uiFont(13, true),
                  art::chromeText, Qt::AlignCenter);
    art::drawText(painter, QRectF(bar.left() + 62, bar.top(), 300, bar.height()), "Введите команду",
                  art::uiFont(12), art::chromeMuted);
}
