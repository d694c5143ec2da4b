// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The source line that an error names, as kelmora-convert echoes it.

#include "cli/source_kind.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelmora::cli {

// "line N: <text>", or "line N, column C: <text>" when the text starts after
// blanks (spaces and tabs), which are left out; the text shown as
// terminal_text() shows it. `text_column` is the column of the line at which
// `text` starts (1 unless blanks before it were cut off already). A line with
// nothing to see says so: "(the source is empty)", "(the source has only
// blank lines)", or "(blank line)" in a source with text.
std::string echoed_line(std::size_t line, std::string_view text, SourceKind source, std::size_t text_column = 1);

}  // namespace kelmora::cli
