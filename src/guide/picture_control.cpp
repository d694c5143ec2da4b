// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/picture_control.h"

#include "guide/picture_fit.h"

#include <QPainter>

PictureControl::PictureControl(QWidget* parent) : QWidget(parent) {}

void PictureControl::setPicture(const QImage& picture)
{
    picture_ = picture;
    scaledCache_ = QImage();
    update();
}

void PictureControl::paintEvent(QPaintEvent*)
{
    const QSize drawn = proportionalPictureSize(picture_.size(), size());
    if (drawn.isEmpty())
        return;
    // Scaled once with area averaging and kept: painter-side scaling of a
    // screenshot blurs its small text more than this does.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = drawn * ratio;
    if (scaledCache_.size() != pixels) {
        scaledCache_ = picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledCache_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), scaledCache_);
}
