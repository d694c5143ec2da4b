// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows were laid out for a narrow system font. Wider default fonts,
// common on Linux desktops, would cut captions off in their fixed-size
// controls, so a control's font shrinks until its whole text fits.

#include <QString>

class QWidget;

void shrinkFontToFit(QWidget& control, const QString& text, int availableWidth);
