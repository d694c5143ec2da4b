// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// The size at which a picture is drawn in a picture control: the full control
// width with the height in proportion, or, when that height does not fit, the
// full control height with the width in proportion. Both are rounded toward
// zero. Smaller pictures are enlarged by the same rule. An empty picture or
// control gives 0 × 0.
QSize proportionalPictureSize(QSize picture, QSize control);
