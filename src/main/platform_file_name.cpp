// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/platform_file_name.h"

#include <QFile>

// Turns a Qt path into bytes, the encoding being chosen at compile time.
std::string platformFileName(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}
