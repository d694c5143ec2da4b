// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the main window first, so that it is the main window,
// then the hidden guide window, then the event loop. A request of the system
// to end the program ends the event loop, so that the main window removes its
// scratch folder as when it is closed; the folders of runs that could not
// (killed, or the machine lost power) go at the next start.

#include "app/termination_watch.h"
#include "conversion/files/scratch_folder.h"
#include "guide/tf_guide.h"
#include "main/tf_main.h"
#include "window_common/app_icon.h"
#include "window_common/qt_translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    installQtTranslation(application);
    QApplication::setWindowIcon(applicationIcon());
    kelmora::ScratchFolder::remove_abandoned();
    const TerminationWatch termination;

    TfMain fMain;
    TfGuide fGuide;
    // Closing the main window ends the program even while the guide is shown.
    fGuide.setAttribute(Qt::WA_QuitOnClose, false);
    fMain.setGuideWindow(&fGuide);

    fMain.show();
    QApplication::exec();
    return 0;
}
