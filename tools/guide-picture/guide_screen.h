// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide picture: an AutoCAD screen after LIST on the sample polyline, with
// the red marks that lead the user to the lines to copy.

#include <QImage>

inline constexpr int guidePictureWidth = 1000;
inline constexpr int guidePictureHeight = 636;

QImage drawGuideScreen();
