// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application icon: a survey polyline with its vertex points over a
// coordinate grid, on a rounded blue tile. Smaller sizes drop detail so the
// emblem stays crisp.

#include <QImage>

QImage drawApplicationIcon(int side);
