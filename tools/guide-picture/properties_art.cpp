// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties_art.h"

#include "art_style.h"

#include <QPolygonF>

#include <utility>
#include <vector>

namespace {

// Paints the properties palette from top to bottom: title strip on the left, object selector with
// three tool boxes, then a table of sections. The table is plain data, and one loop turns it into
// headers and name/value rows while a running y carries the position from one to the next. The
// caller's facts fill only the first vertex, area and length; the other values are fixed text.
constexpr int rowHeight = 18;
constexpr int headerHeight = 20;

// The open flag only chooses the header's triangle. The row loop does not look at it, so a closed
// section must be given an empty row list.
struct Section {
    const char* title;
    bool open;
    std::vector<std::pair<QString, QString>> rows;
};

void paintSectionHeader(QPainter& painter, const QRectF& row, const QString& title, bool open)
{
    painter.fillRect(row, QColor(222, 227, 234));
    // Smoothing is wanted for the slanted triangle edges only, and restoring returns the caller's
    // hints, pen and brush.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(art::chromeText);
    const QPointF at(row.left() + 10, row.center().y());
    // An open section points its triangle down, a closed one to the right.
    if (open)
        painter.drawPolygon(QPolygonF{at + QPointF(-4, -2), at + QPointF(4, -2), at + QPointF(0, 3)});
    else
        painter.drawPolygon(QPolygonF{at + QPointF(-2, -4), at + QPointF(3, 0), at + QPointF(-2, 4)});
    painter.restore();
    art::drawText(painter, row.adjusted(20, 0, 0, 0), title, art::uiFont(12, true), art::chromeText);
}

} // namespace

void paintPropertiesPalette(QPainter& painter, const QRect& area, const PolylineFacts& facts)
{
    painter.fillRect(area, art::panelFace);
    // The palette's own title runs down its left edge, as AutoCAD draws it.
    const QRect titleStrip(area.left(), area.top(), 20, area.height());
    painter.fillRect(titleStrip, QColor(200, 206, 214));
    art::drawText(painter, QRectF(titleStrip.left(), titleStrip.top() + 2, 20, 16), "×", art::uiFont(14),
                  art::chromeText, Qt::AlignCenter);
    painter.save();
    // The origin moves to the foot of the strip first and is turned afterwards, so local x runs up
    // the picture and the title reads from bottom to top. In the other order the shift itself
    // would be turned.
    painter.translate(titleStrip.left() + 15, titleStrip.bottom() - 10);
    painter.rotate(-90);
    art::drawText(painter, QRectF(0, 0, 200, 12), "СВОЙСТВА", art::uiFont(11, true), art::chromeText,
                  Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();

    const int left = titleStrip.right() + 5;
    // QRect::right() is the last pixel column inside the rectangle. An area 250 wide starting at 0
    // gives left = 24 and right = 245.
    const int right = area.right() - 4;
    // The 52 pixels left free hold the three tool boxes: a gap of 5, two steps of 16 and a width
    // of 14 make 51.
    const QRectF combo(left, area.top() + 6, right - left - 52, 22);
    painter.setPen(art::chromeBorder);
    painter.setBrush(Qt::white);
    painter.drawRect(combo);
    art::drawText(painter, combo.adjusted(6, 0, 0, 0), "Полилиния", art::uiFont(12), art::chromeText);
    art::drawText(painter, combo.adjusted(0, 0, -4, 0), "▾", art::uiFont(12), art::chromeText,
                  Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < 3; ++i) {
        const QRectF tool(combo.right() + 5 + i * 16, combo.top() + 3, 14, 16);
        painter.setPen(art::chromeMuted);
        painter.setBrush(i == 1 ? QColor(255, 214, 90) : QColor(235, 238, 242));
        painter.drawRect(tool.adjusted(1, 1, -1, -1));
    }

    const QString byLayer = QStringLiteral("ПоСлою");
    // Sections and rows appear in the order listed here. The current vertex is shown as 1, which
    // is why the X and Y rows take the first vertex.
    const std::vector<Section> sections{
        {"Общие", true,
         {{"Цвет", byLayer}, {"Слой", "0"}, {"Тип линий", byLayer},
          {"Вес линий", byLayer}, {"Прозрачность", byLayer}, {"Толщина", "0.0000"}}},
        {"3D-визуализация", false, {}},
        {"Геометрия", true,
         {{"Текущая вершина", "1"}, {"Вершина X", facts.firstX}, {"Вершина Y", facts.firstY},
          {"Начальная ширина", "0.0000"}, {"Конечная ширина", "0.0000"}, {"Глобальная ширина", "0.0000"},
          {"Уровень", "0.0000"}, {"Площадь", facts.area}, {"Длина", facts.length}}},
        {"Прочие", true, {{"Замкнуто", "Нет"}}},
    };

    const QFont font = art::uiFont(12);
    // Column where names end and values begin, shared by all sections so that the dividers line
    // up.
    const int split = left + 128;
    double y = combo.bottom() + 8;
    for (const Section& section : sections) {
        paintSectionHeader(painter, QRectF(left, y, right - left, headerHeight), QString::fromUtf8(section.title),
                           section.open);
        // A section takes 21 pixels for its header, 18 per row and 2 as a gap, so six rows make
        // 131. The table starts 36 below the area's top and its present contents end at 416.
        // Nothing here compares y with the area's bottom, so check the height when adding rows.
        y += headerHeight + 1;
        for (const auto& [name, value] : section.rows) {
            const QRectF row(left, y, right - left, rowHeight);
            painter.fillRect(row, Qt::white);
            painter.setPen(QColor(226, 230, 236));
            painter.drawLine(row.bottomLeft(), row.bottomRight());
            painter.drawLine(QPointF(split, row.top()), QPointF(split, row.bottom()));
            art::drawText(painter, QRectF(left + 8, y, split - left - 10, rowHeight), name, font, art::chromeText);
            // The row is recognised by its text, so this literal must stay equal to the name in
            // the table above.
            const bool colourRow = name == QStringLiteral("Цвет");
            if (colourRow) {
                painter.setPen(art::chromeText);
                painter.setBrush(Qt::white);
                painter.drawRect(QRectF(split + 5, y + 5, 9, 9));
            }
            // The colour swatch covers 5 to 14 pixels after the divider, so its value starts at 19
            // instead of 5.
            const double valueIndent = colourRow ? 19 : 5;
            art::drawText(painter, QRectF(split + valueIndent, y, right - split - valueIndent, rowHeight), value,
                          font, art::chromeText);
            y += rowHeight;
        }
        y += 2;
    }
    painter.setPen(art::chromeBorder);
    painter.drawLine(area.topRight(), area.bottomRight());
}
