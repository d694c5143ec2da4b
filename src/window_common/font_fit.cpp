// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_common/font_fit.h"

#include <QFontMetrics>
#include <QWidget>

// Shrinks the control's font until the text fits the width, in steps of 0.25 down to about 6
// points, or of 1 down to 8 pixels. Qt gives -1 for the unit that a font was not set in, so only
// one loop acts. At the lower limit the text may still be too wide.
void shrinkFontToFit(QWidget& control, const QString& text, int availableWidth)
{
    QFont font = control.font();
    const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(text) <= availableWidth; };
    constexpr qreal smallestPointSize = 6.0;
    while (!fits() && font.pointSizeF() > smallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    while (!fits() && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    if (font != control.font())
        control.setFont(font);
}
