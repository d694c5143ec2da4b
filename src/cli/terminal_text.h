// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text that kelmora-convert shows on a terminal: arguments, file names and
// source lines in its messages.

#include <string>
#include <string_view>

namespace kelmora::cli {

// The text with every byte of a C0 control (the tab too), DEL, a C1 control
// (U+0080 to U+009F, two bytes in UTF-8) and of invalid UTF-8 written as
// \xHH, so that no escape sequence in it acts on the terminal and no stray
// byte garbles what follows; every other character as it is.
std::string terminal_text(std::string_view text);

}  // namespace kelmora::cli
