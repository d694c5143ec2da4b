// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/open_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

// Sets up a file dialog, leaves showing it to run and returns the name that run gives back.
QString OpenDialog::askFileName(QWidget* dialogParent, const SaveDialog::Runner& run)
{
    QFileDialog dialog(dialogParent);
    dialog.setWindowTitle(QStringLiteral("Открыть файл"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Текст и журналы AutoCAD (*.txt *.log)"), QStringLiteral("Все файлы (*)")});
    if (!lastFile_.isEmpty())
        dialog.setDirectory(QFileInfo(lastFile_).absolutePath());
    const QString chosen = run(dialog);
    // A cancelled dialog leaves lastFile_ alone, so the folder of the earlier choice still applies
    // next time.
    if (!chosen.isEmpty())
        lastFile_ = chosen;
    return chosen;
}
