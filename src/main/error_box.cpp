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

bool askIgnoreError(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
