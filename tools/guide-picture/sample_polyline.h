// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open polyline shown in the guide picture: the eight vertices of the
// sample text of the main window, with the area and length AutoCAD reports.

#include <QList>
#include <QPointF>
#include <QString>

struct SamplePolyline {
    QList<QPointF> vertices;
    // Display text of the coordinates exactly as AutoCAD prints them, so the
    // picture never shows a rounding of its own.
    QList<QString> xTexts;
    QList<QString> yTexts;
};

const SamplePolyline& samplePolyline();

// AutoCAD reports the area of an open polyline as if it were closed.
double closedArea(const QList<QPointF>& vertices);
double openLength(const QList<QPointF>& vertices);
