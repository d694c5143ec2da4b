// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file name from a dialog or a drop, as the core's platform layer takes it.

#include <QString>
#include <string>

// UTF-8 on Windows, the name's own bytes elsewhere.
std::string platformFileName(const QString& path);
