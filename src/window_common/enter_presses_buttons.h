// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outside a dialog, Qt presses a focused button with Space alone; the
// windows press it with Enter and the keypad's Enter too, as Windows users
// expect of a button that has the focus.

class QWidget;

// For every button in the window, now and as it is made.
void pressFocusedButtonsWithEnter(QWidget& window);
