// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the main window first, so that it is the main window,
// then the hidden guide window, then the event loop.

#include "app_icon.h"
#include "tf_guide.h"
#include "tf_main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(applicationIcon());

    TfMain fMain;
    TfGuide fGuide;
    // Closing the main window ends the program even while the guide is shown.
    fGuide.setAttribute(Qt::WA_QuitOnClose, false);
    fMain.setGuideWindow(&fGuide);

    fMain.show();
    QApplication::exec();
    return 0;
}
