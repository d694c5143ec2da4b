// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The caption shared by the main window and the guide window.

inline constexpr char kelmoraWindowCaption[] = "Kelmora v 1.3 - Экспорт списка координат из AutoCAD в Map_Cad";
