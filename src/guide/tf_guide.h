#pragma once
// The guide window: the picture of AutoCAD's text window and the instruction
// line that tell the user which lines to copy.

#include <QWidget>

class TfGuide : public QWidget {
    Q_OBJECT
public:
    explicit TfGuide(QWidget* parent = nullptr);

    // Shows the window without making it modal. Going from hidden to shown it is
    // centred over the main window; when already shown it is only raised.
    void showOver(const QWidget& mainWindow);
};
