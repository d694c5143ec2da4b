// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts and colours of the AutoCAD screen drawn in the guide picture.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace art {

QFont uiFont(int pixelSize, bool bold = false);
QFont monoFont(int pixelSize);

inline const QColor markRed{214, 16, 16};
inline const QColor chromeText{40, 44, 52};
inline const QColor chromeMuted{105, 112, 124};
inline const QColor chromeBorder{170, 176, 186};
inline const QColor panelFace{245, 246, 248};
inline const QColor tabStrip{225, 229, 234};
inline const QColor titleBar{214, 219, 226};
inline const QColor drawingBackground{33, 40, 48};

void drawText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace art
