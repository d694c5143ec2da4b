// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide_screen.h"

#include "art_style.h"
#include "drawing_art.h"
#include "freehand.h"
#include "properties_art.h"
#include "ribbon_art.h"
#include "sample_polyline.h"
#include "text_window_art.h"

#include <QPainter>

namespace {

// Composes a make-believe AutoCAD screen in a single image, painting from back to front. The
// constants here are the shared edges of the horizontal bands and the palette, so neighbouring
// parts meet without gaps. Area and length are formatted once and passed to both the palette and
// the text window, which therefore show the same figures. The ribbon, drawing area and text window
// return positions in picture coordinates, and the red marks are placed from those, so they must
// be drawn last.
constexpr int ribbonBottom = 140;
constexpr int fileTabsBottom = 162;
constexpr int paletteRight = 250;
constexpr int commandLineTop = 574;
constexpr int layoutTabsTop = 596;
constexpr int statusBarTop = 616;

// Four fixed decimals match the literal 0.0000 values painted next to these numbers.
QString fixed4(double value) { return QString::number(value, 'f', 4); }

// Splits the listing into text before, vertex lines and text after, so that the vertex lines stay
// a block of their own for the text window. Each vertex gives one line, taken from xTexts and
// yTexts at the same index, so those lists need at least as many entries as vertices.
TextWindowLines listOutput(const SamplePolyline& polyline, const QString& area, const QString& length)
{
    TextWindowLines lines;
    lines.before = QStringList{
        "Команда: _list",
        "Выберите объекты: найдено: 1",
        "Выберите объекты:",
        "                  LWPOLYLINE  Слой: \"0\"",
        "                            Пространство: Пространство модели",
        "                   Цвет: ПОСЛОЙНО    Тип линий: ПОСЛОЙНО",
        "                   Метка = 2d4",
        "            Разомкнутая",
        "    Постоянная ширина    0.0000",
        "          площадь " + area,
        "            длина " + length,
        "",
    };
    for (qsizetype i = 0; i < polyline.vertices.size(); ++i)
        lines.vertices.append(QStringLiteral("          в точке  X=%1  Y=%2  Z=   0.0000")
                                  .arg(polyline.xTexts[i], polyline.yTexts[i]));
    lines.after = QStringList{"", "Команда:"};
    return lines;
}

void paintFileTabs(QPainter& painter)
{
    const QRect strip(0, ribbonBottom, guidePictureWidth, fileTabsBottom - ribbonBottom);
    painter.fillRect(strip, art::tabStrip);
    const QFont font = art::uiFont(12);
    art::drawText(painter, QRectF(12, strip.top(), 70, strip.height()), "Начало", font, art::chromeMuted,
                  Qt::AlignCenter);
    // The active tab begins 2 pixels below the strip's top, leaving a band of strip colour above
    // it.
    const QRectF active(86, strip.top() + 2, 110, strip.height() - 2);
    painter.fillRect(active, Qt::white);
    art::drawText(painter, active.adjusted(10, 0, 0, 0), "Чертеж1*", font, art::chromeText);
    art::drawText(painter, active.adjusted(0, 0, -8, 0), "×", art::uiFont(13), art::chromeMuted,
                  Qt::AlignRight | Qt::AlignVCenter);
    art::drawText(painter, QRectF(active.right() + 8, strip.top(), 20, strip.height()), "+", art::uiFont(14),
                  art::chromeMuted, Qt::AlignCenter);
}

void paintLayoutTabsAndStatus(QPainter& painter, const QPointF& cursor)
{
    const QRect tabs(0, layoutTabsTop, guidePictureWidth, statusBarTop - layoutTabsTop);
    painter.fillRect(tabs, art::tabStrip);
    const QFont font = art::uiFont(12);
    double x = 8;
    for (const char* name : {"Модель", "Лист1", "Лист2"}) {
        const QRectF tab(x, tabs.top(), 62, tabs.height());
        // x still holds its starting value only for the first tab, so that one alone gets the
        // white background. Tabs start at 8, 72 and 136, and the plus sign follows at 200.
        if (x == 8)
            painter.fillRect(tab, Qt::white);
        art::drawText(painter, tab, name, font, art::chromeText, Qt::AlignCenter);
        x += 64;
    }
    art::drawText(painter, QRectF(x, tabs.top(), 20, tabs.height()), "+", art::uiFont(14), art::chromeMuted,
                  Qt::AlignCenter);

    const QRect status(0, statusBarTop, guidePictureWidth, guidePictureHeight - statusBarTop);
    painter.fillRect(status, art::titleBar);
    art::drawText(painter, QRectF(10, status.top(), 300, status.height()),
                  fixed4(cursor.x()) + ", " + fixed4(cursor.y()) + ", 0.0000", font, art::chromeText);
    art::drawText(painter, QRectF(guidePictureWidth - 380, status.top(), 60, status.height()), "МОДЕЛЬ",
                  art::uiFont(12, true), art::chromeText, Qt::AlignCenter);
    for (int i = 0; i < 14; ++i) {
        // With a picture width of 1000 the boxes start at 690 and step by 21, so the last one
        // spans 963 to 976 and stays inside the picture.
        const QRectF icon(guidePictureWidth - 310 + i * 21, status.top() + 4, 13, 12);
        painter.setPen(art::chromeMuted);
        painter.setBrush(i == 2 || i == 5 ? QColor(150, 190, 235) : QColor(236, 239, 243));
        painter.drawRect(icon);
    }
}

} // namespace

QImage drawGuideScreen()
{
    QImage screen(guidePictureWidth, guidePictureHeight, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before anything is painted.
    screen.fill(art::panelFace);
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const SamplePolyline& polyline = samplePolyline();
    const QString area = fixed4(closedArea(polyline.vertices));
    const QString length = fixed4(openLength(polyline.vertices));

    const RibbonMarks ribbon = paintRibbon(painter, guidePictureWidth, ribbonBottom);
    paintFileTabs(painter);
    // The palette runs beside the command line as well: 574 + 22 = 596, the top of the layout
    // tabs. If either edge moves, the 22 has to follow.
    paintPropertiesPalette(painter, QRect(0, fileTabsBottom, paletteRight, commandLineTop + 22 - fileTabsBottom),
                           {polyline.xTexts.front(), polyline.yTexts.front(), area, length});

    // Starts one pixel column to the right of paletteRight, at 251.
    const QRect drawing(paletteRight + 1, fileTabsBottom, guidePictureWidth - paletteRight - 1,
                        commandLineTop - fileTabsBottom);
    // The plot box ends at x = 450, so the polyline stays clear of the text window that starts at
    // 466.
    const QList<QPointF> points = paintDrawingArea(painter, drawing, QRectF(270, 236, 180, 110), polyline.vertices);
    paintCommandLine(painter, QRect(drawing.left(), commandLineTop, drawing.width(), layoutTabsTop - commandLineTop));
    paintLayoutTabsAndStatus(painter, QPointF(2253912.4167, 580998.3042));

    const QRect textWindow(466, 170, 524, 392);
    // Painted after the drawing area because it lies on top of it.
    const QRectF vertexLines = paintTextWindow(painter, textWindow, listOutput(polyline, area, length));

    // Each loop is grown beyond its target so the stroke surrounds the label instead of crossing
    // it, and each has its own seed.
    drawFreehandLoop(painter, ribbon.serviceTab.adjusted(-7, -4, 7, 4), 12, 1);
    drawFreehandLoop(painter, ribbon.listButton.adjusted(-6, -5, 6, 5), 16, 2);
    drawFreehandLoop(painter, vertexLines.adjusted(-5, -4, 10, 5), 10, 3);

    // From the top of the polyline's arch, down through it and round to the vertex lines.
    const QPointF from = (points[3] + points[4]) / 2 + QPointF(0, 12);
    const QPointF to(textWindow.left() - 3, vertexLines.center().y());
    // The control point sits below or above the start at the height of the end, so the arrow
    // leaves vertically and arrives horizontally, 3 pixels short of the text window. The start
    // uses points 3 and 4, so the polyline needs at least five vertices.
    drawRedArrow(painter, from, QPointF(from.x(), to.y()), to);
    // Ends painting while the image is still here, before it is handed to the caller.
    painter.end();
    return screen;
}
