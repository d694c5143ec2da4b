// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a Windows icon file holding one PNG-compressed 32-bit image per size
// (the form Windows Vista and later read, and resource compilers copy as is).

#include <QImage>
#include <QList>
#include <QString>

bool writeIcoFile(const QString& path, const QList<QImage>& images);
