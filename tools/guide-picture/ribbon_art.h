// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top of the AutoCAD window: title bar, ribbon tabs and the panels of the
// "Сервис" tab, with the LIST command in the "Сведения" panel.

#include <QPainter>
#include <QRectF>

struct RibbonMarks {
    QRectF serviceTab;
    QRectF listButton;
};

// Paints into the band 0..width, 0..bottom and returns what the red loops go around.
RibbonMarks paintRibbon(QPainter& painter, int width, int bottom);
