// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture control that draws its picture scaled in proportion from its
// top-left corner (see proportionalPictureSize); the rest stays empty.

#include <QImage>
#include <QWidget>

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage scaledCache_;
};
