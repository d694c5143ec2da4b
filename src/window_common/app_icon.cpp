// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_common/app_icon.h"

// Builds one icon from six square PNG resources, from which Qt picks by size.
QIcon applicationIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kelmora-%1.png").arg(side), QSize(side, side));
    return icon;
}
