// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The source line that an error names, as kelmora-convert echoes it.

#include "file_bytes.h"

#include <string>
#include <string_view>

namespace kelmora::cli {

// The line's text with every control byte but the tab (below 0x20, and 0x7F)
// written as \xHH, so that an escape sequence in the input cannot act on the
// user's terminal. A line with nothing to see says so: "(the source is
// empty)", "(the source has only blank lines)", or "(blank line)" in a source
// with text.
std::string echoed_line(std::string_view text, SourceKind source);

}  // namespace kelmora::cli
