// SPDX-License-Identifier: GPL-3.0-or-later
#include "art_style.h"

namespace art {

// Makes the picture's fonts, sized in pixels so that the text does not grow with the resolution of
// the paint device, and draws text with them.
QFont uiFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont monoFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // Steers Qt to another fixed-width font where this one is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void drawText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment)
{
    // Font and pen stay set afterwards.
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, static_cast<int>(alignment), text);
}

} // namespace art
