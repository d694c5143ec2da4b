// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

std::string clipboardTextUpToNul()
{
    QString text = QGuiApplication::clipboard()->text();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text.toStdString();
}

void copyToClipboard(const std::string& text)
{
    if (!text.empty())
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}
