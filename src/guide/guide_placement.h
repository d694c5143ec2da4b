// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Top-left corner that centres a window of the given frame size over the main
// window's frame: the main window's edge plus half the difference of the two
// sizes, each half rounded toward zero (C++ integer division does exactly that,
// also for the negative difference of a guide window taller than the main one).
QPoint centredTopLeft(const QRect& mainFrame, QSize windowFrame);
