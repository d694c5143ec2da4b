// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/picture_fit.h"

#include <cstdint>

// Tries the full control width first and turns to the full height when the result is too tall.
QSize proportionalPictureSize(QSize picture, QSize control)
{
    if (picture.isEmpty() || control.isEmpty())
        return {0, 0};
    // 64-bit products so that large pictures cannot overflow.
    const std::int64_t pictureWidth = picture.width();
    const std::int64_t pictureHeight = picture.height();
    std::int64_t width = control.width();
    std::int64_t height = pictureHeight * control.width() / pictureWidth;
    // A 400 × 300 picture in a 200 × 100 control first gets height 150, so it ends as 133 × 100.
    if (height > control.height()) {
        height = control.height();
        width = pictureWidth * control.height() / pictureHeight;
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}
