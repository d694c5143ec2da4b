// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model space: grid, viewport label, UCS icon and the selected open
// polyline with its grips.

#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>

// Paints the drawing area and the polyline fitted into plotBox; returns the
// polyline's vertices in picture coordinates.
QList<QPointF> paintDrawingArea(QPainter& painter, const QRect& area, const QRectF& plotBox,
                                const QList<QPointF>& vertices);

// The docked command line under the drawing area.
void paintCommandLine(QPainter& painter, const QRect& bar);
