// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clipboard's Unicode text, as the import and the clipboard export use it.

#include <string>

// The clipboard's whole text, NUL characters included, as UTF-8 with the line
// ends as copied: the bytes kelmora-convert would read from a file of it.
// Empty when the clipboard holds no text.
std::string clipboardText();

// Places the text on the clipboard; an empty text leaves the clipboard as it is.
void copyToClipboard(const std::string& text);
