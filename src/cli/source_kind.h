// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a source holds, for the words that echo the line an error names.

#include <string_view>

namespace kelmora::cli {

// Whether the bytes are blank lines only: blanks (spaces and tabs) and line
// ends, or nothing.
bool holds_only_blank_lines(std::string_view bytes);

enum class SourceKind { empty, blank_lines, with_text };

// What a source holds: no byte, only blank lines, or more.
SourceKind source_kind(std::string_view source);

}  // namespace kelmora::cli
