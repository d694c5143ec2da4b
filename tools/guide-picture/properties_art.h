// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AutoCAD's properties palette for the selected polyline: first vertex, area
// and length among the usual general and geometry rows.

#include <QPainter>
#include <QRect>
#include <QString>

struct PolylineFacts {
    QString firstX;
    QString firstY;
    QString area;
    QString length;
};

void paintPropertiesPalette(QPainter& painter, const QRect& area, const PolylineFacts& facts);
