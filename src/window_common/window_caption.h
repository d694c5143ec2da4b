// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The caption shared by the main window and the guide window.

#include "kelmora_version.h"

inline constexpr char kelmoraWindowCaption[] = "Kelmora v " KELMORA_VERSION " - Экспорт списка координат из AutoCAD в Map_Cad";
