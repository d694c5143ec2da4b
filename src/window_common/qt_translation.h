// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in Russian, as the rest of the window: the panes' menu, the
// buttons of the error box and Qt's save dialog.

#include <QCoreApplication>

// Loads Qt's Russian translation: built into the program where it has no
// translations folder (the static Windows build), else from Qt's folder
// (Debian's qt6-translations-l10n). False when there is none; the texts then
// stay English.
bool installQtTranslation(QCoreApplication& application);
