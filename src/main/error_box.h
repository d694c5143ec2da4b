// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box that reports an error which ended a button handler.

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// The four lines of the box: the message with a full stop unless it already
// ends with one (an empty message stays empty), an empty line and the choice.
QString errorBoxText(const QString& message);

// The program file's name without folder and extension.
QString errorBoxTitle();

// The box with the error icon, OK (the default) and Cancel, which is also the
// answer when the box is closed.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& title, const QString& text);

// Shows the box modally. True when the user chose OK.
bool askIgnoreError(QWidget* parent, const QString& title, const QString& text);
