// SPDX-License-Identifier: GPL-3.0-or-later
#include "freehand.h"

#include "art_style.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Draws red marks that look pen-made. A loop starts as a rounded rectangle, is sampled into many
// short segments and nudged sideways at each sample. An arrow is a quadratic curve with a filled
// triangle on its end. Both drawing functions save and restore the painter, so the caller's pen,
// brush and hints survive.
QPen markPen(double width)
{
    return QPen(art::markRed, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

QPainterPath freehandLoop(const QRectF& box, double cornerRadius, int seed)
{
    QPainterPath outline;
    outline.addRoundedRect(box, cornerRadius, cornerRadius);
    // The seed only shifts the waves below, so equal seeds give identical loops; seed 2 starts at
    // 3.4 radians.
    const double phase = seed * 1.7;
    constexpr double overshoot = 1.08;
    constexpr int steps = 240;
    QPainterPath loop;
    for (int i = 0; i <= steps; ++i) {
        // along runs from 0 to 1.08 laps. The wrap keeps t inside the 0 to 1 that pointAtPercent
        // accepts: it starts at 0.36 and ends at 1.44 - 1 = 0.44.
        const double along = overshoot * i / steps;
        // Start on the upper left, where a right hand begins a loop.
        const double t = std::fmod(along + 0.36, 1.0);
        const QPointF onOutline = outline.pointAtPercent(t);
        const double angle = outline.angleAtPercent(t) * std::numbers::pi / 180.0;
        const QPointF outward(std::sin(angle), std::cos(angle));
        // Both waves make whole cycles per lap, 3 and 7, so on the overlap they repeat and only
        // the last term, 2.2 per lap, keeps the strokes apart.
        const double wobble = 1.6 * std::sin(2 * std::numbers::pi * (3 * along) + phase)
            + 0.9 * std::sin(2 * std::numbers::pi * (7 * along) + 2 * phase)
            + 2.2 * along; // the pen ends a little outside where it began
        const QPointF point = onOutline + outward * wobble;
        if (i == 0)
            loop.moveTo(point);
        else
            loop.lineTo(point);
    }
    return loop;
}

void drawFreehandLoop(QPainter& painter, const QRectF& box, double cornerRadius, int seed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(markPen(3.0));
    painter.drawPath(freehandLoop(box, cornerRadius, seed));
    painter.restore();
}

void drawRedArrow(QPainter& painter, QPointF from, QPointF bend, QPointF to)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shaft(from);
    shaft.quadTo(bend, to);
    const double headLength = 16.0;
    const double direction = shaft.angleAtPercent(1.0) * std::numbers::pi / 180.0;
    // The sine is negated because Qt measures path angles with y pointing up, while picture y
    // grows downwards.
    const QPointF forward(std::cos(direction), -std::sin(direction));
    const QPointF side(-forward.y(), forward.x());
    const QPointF base = to - forward * headLength;

    painter.setPen(markPen(3.5));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shortened(from);
    // The shaft stops 14 short of the tip, 2 inside the head, so its round cap stays hidden under
    // the triangle.
    shortened.quadTo(bend, base + forward * 2.0);
    painter.drawPath(shortened);

    painter.setPen(markPen(1.5));
    painter.setBrush(art::markRed);
    painter.drawPolygon(QPolygonF{to, base + side * 7.5, base - side * 7.5});
    painter.restore();
}
