// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog that opens a file into the source pane: AutoCAD's texts and logs.

#include "main/save_dialog.h"

#include <QObject>
#include <QString>

class QWidget;

class OpenDialog : public QObject {
    Q_OBJECT
public:
    explicit OpenDialog(QObject* parent) : QObject(parent) {}

    // Asks for an existing file through run; empty when the user cancelled.
    // The next dialog opens in the folder of the file chosen last.
    QString askFileName(QWidget* dialogParent, const SaveDialog::Runner& run);

private:
    QString lastFile_;
};
