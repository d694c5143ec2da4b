// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1251, the ANSI code page of Russian Windows, in which AutoCAD's
// log and Notepad's "ANSI" texts are written.

namespace kelmora {

// The code point of a byte; 0 for the one byte the code page leaves
// unassigned (0x98), which is no character.
char32_t windows_1251_code_point(unsigned char byte);

}  // namespace kelmora
