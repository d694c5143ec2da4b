// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/guide_placement.h"

QPoint centredTopLeft(const QRect& mainFrame, QSize windowFrame)
{
    return {mainFrame.left() + (mainFrame.width() - windowFrame.width()) / 2,
            mainFrame.top() + (mainFrame.height() - windowFrame.height()) / 2};
}
