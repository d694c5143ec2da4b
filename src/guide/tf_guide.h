// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide window: the picture of AutoCAD's text window and the instruction
// line that tell the user which lines to copy.

#include <QWidget>

class PictureControl;
class QLabel;

class TfGuide : public QWidget {
    Q_OBJECT
public:
    explicit TfGuide(QWidget* parent = nullptr);

    // Shows the window without making it modal. Going from hidden to shown it is
    // centred over the main window's frame; when already shown it is only
    // raised, so a window the user moved stays where it is.
    void showOver(const QWidget& mainWindow);

    PictureControl* const Image1;
    QLabel* const StaticText1;

private:
    QSize frameSizeForPlacement(const QWidget& mainWindow) const;
};
