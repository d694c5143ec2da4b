// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box that reports an error which ended a button handler.

#include "conversion/errors/row_fault.h"

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

#include <cstddef>
#include <string_view>

// The lines of the box: the message with a full stop unless it already ends
// with one (an empty message stays empty), an empty line, then the detail and
// an empty line unless the detail is empty, and the choice.
QString errorBoxText(const QString& message, const QString& detail = {});

// The detail of a conversion that stopped at a source line: the line's number
// from 1 and why, in Russian ("Строка 14: центр дуги, а не вершина. …",
// "Строка 5: TEXT, а не полилиния."); only the reason, from a capital,
// without a line.
QString rowFaultDetail(std::size_t sourceLine, kelmora::RowFault fault, std::string_view objectType = {});

// The program file's name without folder and extension.
QString errorBoxTitle();

// The box with the error icon, OK (the default) and Cancel, which is also the
// answer when the box is closed.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& title, const QString& text);

// Shows the box modally. True when the user chose OK.
bool askIgnoreError(QWidget* parent, const QString& title, const QString& text);
