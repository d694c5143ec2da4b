// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

// Moves text between Qt's clipboard and the program's UTF-8 strings, converting from and to
// QString on the way.
std::string clipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void copyToClipboard(const std::string& text)
{
    if (!text.empty())
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}
