#pragma once
// The box that reports an error which ended a button handler.

#include <QString>

class QWidget;

// The four lines of the box: the message with a full stop unless it already
// ends with one (an empty message stays empty), an empty line and the choice.
QString errorBoxText(const QString& message);

// The program file's name without folder and extension.
QString errorBoxTitle();

// Shows the modal box with the error icon, OK (default) and Cancel.
// True when the user chose OK; Cancel or closing the box gives false.
bool askIgnoreError(QWidget* parent, const QString& title, const QString& text);
