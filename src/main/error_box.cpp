// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

// Words the error box and shows it. The text functions only compose strings; askIgnoreError runs
// the box that makeErrorBox sets up and turns the button pressed into a yes or no.
QString errorBoxText(const QString& message, const QString& detail)
{
    QString text = message;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    text += QLatin1String("\n\n");
    if (!detail.isEmpty())
        text += detail + QLatin1String("\n\n");
    return text + QLatin1String("Press OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

QString rowFaultDetail(std::size_t sourceLine, kelmora::RowFault fault, std::string_view objectType)
{
    const std::string reason = kelmora::text_of(fault, objectType).russian;
    const QString text = QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
    if (text.isEmpty())
        return {};
    if (sourceLine == 0)
        return text.left(1).toUpper() + text.mid(1);
    return QStringLiteral("Строка %1: %2").arg(sourceLine).arg(text);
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
    // The temporary unique_ptr lives to the end of this statement, so the box is destroyed after
    // exec has returned its answer.
    return makeErrorBox(parent, title, text)->exec() == QMessageBox::Ok;
}
