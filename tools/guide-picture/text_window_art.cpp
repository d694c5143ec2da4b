// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_window_art.h"

#include "art_style.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// Paints from back to front: shadow, window fill, title bar, scroll bar, text and finally the
// border, so no fill covers a later layer. One running baseline passes through the three text
// blocks, and its values around the middle block give the returned box.
constexpr int titleHeight = 28;
constexpr int lineHeight = 16;
constexpr int scrollBarWidth = 14;

void paintShadow(QPainter& painter, const QRect& frame)
{
    // The shifted translucent copies overlap most near the frame and least at the outer edge,
    // which makes the shadow fade.
    for (int step = 1; step <= 6; ++step)
        painter.fillRect(frame.translated(step, step), QColor(0, 0, 0, 22));
}

} // namespace

QRectF paintTextWindow(QPainter& painter, const QRect& frame, const TextWindowLines& lines)
{
    paintShadow(painter, frame);
    painter.fillRect(frame, Qt::white);
    const QRect title(frame.left(), frame.top(), frame.width(), titleHeight);
    painter.fillRect(title, QColor(236, 239, 243));
    painter.fillRect(QRect(title.left() + 8, title.top() + 7, 14, 14), QColor(196, 32, 38));
    art::drawText(painter, QRectF(title.left() + 8, title.top() + 7, 14, 14), "A", art::uiFont(10, true),
                  Qt::white, Qt::AlignCenter);
    art::drawText(painter, QRectF(title.left() + 30, title.top(), 300, titleHeight), "Текстовое окно AutoCAD",
                  art::uiFont(13), art::chromeText);
    const char* const buttons[] = {"–", "□", "×"};
    for (int i = 0; i < 3; ++i)
        art::drawText(painter, QRectF(title.right() - 96 + i * 32, title.top(), 32, titleHeight), buttons[i],
                      art::uiFont(14), art::chromeText, Qt::AlignCenter);

    // QRect::bottom() is the last row inside. With a frame of top 0 and height 100, the text takes
    // rows 28 to 98, leaving row 99 for the border.
    const QRect text(frame.left() + 1, title.bottom() + 1, frame.width() - 2 - scrollBarWidth,
                     frame.bottom() - title.bottom() - 1);
    const QRect scrollBar(text.right() + 1, text.top(), scrollBarWidth, text.height());
    painter.fillRect(scrollBar, QColor(240, 241, 243));
    // The bar's height cancels out, so the thumb is 74 pixels tall (90 - 16).
    painter.fillRect(scrollBar.adjusted(3, text.height() - 90, -3, -16), QColor(193, 197, 204));

    const QFont font = art::monoFont(13);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double left = text.left() + 8;
    // drawText at a point expects the baseline, hence the added ascent.
    double baseline = text.top() + 6 + metrics.ascent();
    auto writeLines = [&](const QStringList& block) {
        for (const QString& line : block) {
            painter.drawText(QPointF(left, baseline), line);
            baseline += lineHeight;
        }
    };
    writeLines(lines.before);
    const double verticesTop = baseline - metrics.ascent();
    double widest = 0;
    for (const QString& line : lines.vertices)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    writeLines(lines.vertices);
    // The baseline already belongs to the next line, so the gap between lines is removed too: with
    // a font height of 15, two lines give 31, not 32.
    const double verticesBottom = baseline - metrics.ascent() - (lineHeight - metrics.height());
    writeLines(lines.after);

    painter.setPen(QColor(120, 126, 136));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel beyond the rectangle's size, hence the -1.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return QRectF(left, verticesTop, widest, verticesBottom - verticesTop);
}
