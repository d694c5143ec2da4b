// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Red pen marks that look drawn by hand: loops around a button or a block of
// text, and a curved arrow.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// A loop around the box that overshoots its start a little, as a hand does.
// The seed varies the wobble so that two marks do not look alike.
QPainterPath freehandLoop(const QRectF& box, double cornerRadius, int seed);

void drawFreehandLoop(QPainter& painter, const QRectF& box, double cornerRadius, int seed);
void drawRedArrow(QPainter& painter, QPointF from, QPointF bend, QPointF to);
