// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/source_kind.h"

#include "conversion/text/line_ends.h"

#include <algorithm>

namespace kelmora::cli {

// Sorts a source by its bytes, with a scan that stops at the first one that is neither a blank nor
// a line end.
bool holds_only_blank_lines(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return is_space_or_tab(c) || is_line_end(c); });
}

SourceKind source_kind(std::string_view source)
{
    // Tested first because all_of is true for an empty range, which would make no bytes count as
    // blank_lines.
    if (source.empty())
        return SourceKind::empty;
    return holds_only_blank_lines(source) ? SourceKind::blank_lines : SourceKind::with_text;
}

}  // namespace kelmora::cli
