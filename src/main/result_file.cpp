// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_file.h"

#include "saved_file.h"

#include <QFile>

void saveResultFile(const kelmora::PaneText& pane, const QString& path)
{
    // The platform layer takes UTF-8 names on Windows and the names' own
    // bytes elsewhere.
#ifdef Q_OS_WIN
    const std::string name = path.toStdString();
#else
    const std::string name = QFile::encodeName(path).toStdString();
#endif
    // The window must never hang in a pipe that no program reads.
    kelmora::save_file(name, pane.text(), kelmora::platform::PipeWithoutReader::refuse);
}
