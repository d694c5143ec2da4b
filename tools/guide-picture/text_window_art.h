// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AutoCAD's text window with the output of LIST for the polyline.

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QStringList>

struct TextWindowLines {
    QStringList before; // command line and the object's description
    QStringList vertices;
    QStringList after;
};

// Paints the window into frame; returns the box the vertex lines take,
// from the left margin to the end of the longest of them.
QRectF paintTextWindow(QPainter& painter, const QRect& frame, const TextWindowLines& lines);
