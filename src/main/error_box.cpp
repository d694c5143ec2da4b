// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString errorBoxText(const QString& message)
{
    QString firstLine = message;
    if (!firstLine.isEmpty() && !firstLine.endsWith(QLatin1Char('.')))
        firstLine += QLatin1Char('.');
    return firstLine + QLatin1String("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

QString errorBoxTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title, text,
                                             QMessageBox::Ok | QMessageBox::Cancel, parent);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

bool askIgnoreError(QWidget* parent, const QString& title, const QString& text)
{
    return makeErrorBox(parent, title, text)->exec() == QMessageBox::Ok;
}
