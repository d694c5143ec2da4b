// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_file.h"

#include "io_error.h"

#include <QSaveFile>

void saveResultFile(const kelmora::PaneText& pane, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw kelmora::PaneFileError::unable_to_create(path.toStdString());
    const std::string& text = pane.text();
    // QSaveFile::commit() still renames when a buffered write came up short
    // (a full disk), so the flush is checked before the file may replace the old one.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.flush()) {
        file.cancelWriting();
        throw kelmora::PaneFileError::stream_write_error();
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            throw kelmora::PaneFileError::unable_to_create(path.toStdString());
        throw kelmora::PaneFileError::stream_write_error();
    }
}
