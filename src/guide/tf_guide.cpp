#include "tf_guide.h"

TfGuide::TfGuide(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName("fGuide");
}

void TfGuide::showOver(const QWidget& mainWindow)
{
    if (!isVisible()) {
        const QRect main = mainWindow.frameGeometry();
        const QRect own = frameGeometry();
        move(main.left() + (main.width() - own.width()) / 2, main.top() + (main.height() - own.height()) / 2);
        show();
    }
    raise();
    activateWindow();
}
