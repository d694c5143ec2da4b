// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/save_dialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Asks for a name to save under and completes it with an extension. askFileName() sets up a fresh
// dialog, leaves showing it to the runner and completes the name that comes back. The result stays
// in lastFile_, from which configure() picks the folder and name to offer next time; a cancelled
// dialog leaves it as it was.
QString plainPatternExtension(const QString& pattern)
{
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = pattern.mid(1);
    // The leading dot is skipped, and another dot or a wildcard rules the pattern out: "*.tar.gz"
    // and "*.*" both give nothing.
    for (const QChar character : QStringView(extension).mid(1)) {
        if (character == QLatin1Char('*') || character == QLatin1Char('?') || character == QLatin1Char('.')
            || character == QLatin1Char(';'))
            return {};
    }
    // The pattern "*." leaves a lone dot, which is no extension.
    return extension.size() > 1 ? extension : QString();
}

}  // namespace

QString completedSaveName(const QString& name, const QString& filterPattern, const QString& defaultExtension)
{
    const QFileInfo file(name);
    // Only the last part of the path counts, and a dot anywhere in it will do: "v1.2" stays as it
    // is, while "a.b/notes" is completed.
    const bool hasExtension = file.fileName().contains(QLatin1Char('.'));
    const bool namesExistingFile = file.exists() && !file.isDir();
    if (name.isEmpty() || hasExtension || namesExistingFile)
        return name;
    const QString extension = plainPatternExtension(filterPattern);
    return name + (extension.isEmpty() ? defaultExtension : extension);
}

SaveDialog::SaveDialog(const QString& filterDescription, const QString& filterPattern,
                       const QString& defaultExtension, QObject* parent)
    : QObject(parent),
      filterDescription_(filterDescription),
      filterPattern_(filterPattern),
      defaultExtension_(defaultExtension)
{
}

QString SaveDialog::nameFilter() const
{
    // Qt takes the pattern from between the parentheses.
    return filterDescription_ + QLatin1String(" (") + filterPattern_ + QLatin1Char(')');
}

void SaveDialog::configure(QFileDialog& dialog) const
{
    // Qt's own title, which its Russian texts translate as the rest of the dialog.
    dialog.setWindowTitle(QFileDialog::tr("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt then does not ask before an existing file is chosen. The name is completed after the
    // dialog closes, so its question could be about another file than the one returned.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(nameFilter());
    if (!lastFile_.isEmpty()) {
        const QFileInfo last(lastFile_);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
}

QString SaveDialog::askFileName(QWidget* dialogParent, const Runner& run)
{
    // The dialog gets no default suffix of its own: it would add one even to a
    // name that names an existing file, which the completion leaves alone.
    QFileDialog dialog(dialogParent);
    configure(dialog);
    const QString chosen = run(dialog);
    if (chosen.isEmpty())
        return {};
    lastFile_ = completedSaveName(chosen, filterPattern_, defaultExtension_);
    return lastFile_;
}

QString runFileDialog(QFileDialog& dialog)
{
    // An accepted dialog without a file counts as cancelled, as constFirst() needs a list that is
    // not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
