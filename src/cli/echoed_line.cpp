// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/echoed_line.h"

#include "cli/terminal_text.h"
#include "conversion/text/line_ends.h"

namespace kelmora::cli {

// Builds the one line that shows where in the source an error lies. A source without text gets a
// fixed remark and a blank line another; other text follows its line number, and its column unless
// that is 1.
std::string echoed_line(std::size_t line, std::string_view text, SourceKind source, std::size_t text_column)
{
    const std::string number = "line " + std::to_string(line);
    if (source == SourceKind::empty)
        return number + ": (the source is empty)";
    if (source == SourceKind::blank_lines)
        return number + ": (the source has only blank lines)";
    const std::size_t blanks = after_spaces_and_tabs(text);
    text.remove_prefix(blanks);
    if (holds_only_blank_lines(text))
        return number + ": (blank line)";
    // Blanks cut off here are added to those cut off earlier: text_column 1 and three leading
    // blanks give column 4.
    const std::size_t column = text_column + blanks;
    const std::string place = column == 1 ? number : number + ", column " + std::to_string(column);
    return place + ": " + terminal_text(text);
}

}  // namespace kelmora::cli
