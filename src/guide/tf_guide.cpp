// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/tf_guide.h"

#include "guide/guide_placement.h"
#include "guide/picture_control.h"
#include "window_common/app_icon.h"
#include "window_common/font_fit.h"
#include "window_common/window_caption.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

namespace {

constexpr Qt::WindowFlags dialogBorder = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Eighteen blanks between the two steps set them out as two columns.
constexpr char instructionLine[] = "1. Обведенное красным выделить мышью, нажать Ctrl+C"
                                   "                  "
                                   "2. Вернуться в Kelmora, нажать кнопку \"Вставка из буфера обмена\".";

} // namespace

TfGuide::TfGuide(QWidget* parent)
    : QWidget(parent, dialogBorder), Image1(new PictureControl(this)), StaticText1(new QLabel(this))
{
    setObjectName("fGuide");
    setWindowTitle(QString::fromUtf8(kelmoraWindowCaption));
    setWindowIcon(applicationIcon());
    setFixedSize(830, 546);
    // Closing only hides the window, and an open guide window must not keep
    // the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    Image1->setObjectName("Image1");
    Image1->setGeometry(16, 8, 806, 512);
    Image1->setPicture(QImage(":/guide/guide.jpg"));

    StaticText1->setObjectName("StaticText1");
    StaticText1->setGeometry(40, 526, 768, 18);
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setFrameShape(QFrame::NoFrame);
    StaticText1->setText(QString::fromUtf8(instructionLine));
    shrinkFontToFit(*StaticText1, StaticText1->text(), StaticText1->contentsRect().width());
}

void TfGuide::showOver(const QWidget& mainWindow)
{
    if (!isVisible()) {
        move(centredTopLeft(mainWindow.frameGeometry(), frameSizeForPlacement(mainWindow)));
        show();
    } else if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
    activateWindow();
}

// Before the window has been shown once the system has not told us the size of
// its frame; the main window's title bar and borders are the best estimate.
QSize TfGuide::frameSizeForPlacement(const QWidget& mainWindow) const
{
    const QSize ownFrame = frameGeometry().size();
    if (ownFrame != size())
        return ownFrame;
    return size() + (mainWindow.frameGeometry().size() - mainWindow.size());
}
