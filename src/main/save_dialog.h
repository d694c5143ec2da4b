// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the three save dialogs (object names SD1 to SD3): its single filter, its default
// extension and the file accepted in it last.

#include <QObject>
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// A name without extension that names no existing file gets the extension of
// the filter's pattern ("*.akt" gives ".akt"), or the default extension when
// the pattern has no plain extension. Any other name is returned unchanged.
QString completedSaveName(const QString& name, const QString& filterPattern, const QString& defaultExtension);

class SaveDialog : public QObject {
    Q_OBJECT
public:
    // Runs the configured dialog modally; returns the chosen file, or an empty
    // string when the user cancelled.
    using Runner = std::function<QString(QFileDialog&)>;

    SaveDialog(const QString& filterDescription, const QString& filterPattern, const QString& defaultExtension,
               QObject* parent);

    QString nameFilter() const;

    // Asks for a file name through run; returns the completed name, empty when
    // the user cancelled. An accepted name is offered again next time.
    QString askFileName(QWidget* dialogParent, const Runner& run);

private:
    void configure(QFileDialog& dialog) const;

    QString filterDescription_;
    QString filterPattern_;
    QString defaultExtension_;
    QString lastFile_;
};

// Shows the dialog and waits for the user.
QString runFileDialog(QFileDialog& dialog);
