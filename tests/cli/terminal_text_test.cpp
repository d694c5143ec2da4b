// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/echoed_line.h"
#include "cli/terminal_text.h"

#include <gtest/gtest.h>

namespace kelmora::cli {
namespace {

// Two table-driven tests check how source text is made fit for a terminal. terminal_text must
// write control characters and bytes that are not valid UTF-8 as \xHH, byte by byte with uppercase
// digits, and leave everything else alone. echoed_line must put the line number in front, skip
// leading blanks and escape the rest the same way. SCOPED_TRACE names the row that failed.
TEST(TerminalText, ShowsControlsAndInvalidUtf8AsHexBytesAndEverythingElseAsItIs)
{
    // The explicit length 7 keeps the NUL inside the C0 text, which a plain literal would end at.
    // Literals are split, as in "\x80" "a", where a following letter would be read as another hex
    // digit.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"ASCII, Cyrillic, a no-break space and an emoji", "X=1 в точке\xc2\xa0\xf0\x9f\x98\x80",
         "X=1 в точке\xc2\xa0\xf0\x9f\x98\x80"},
        {"C0 controls, the tab among them, and DEL", std::string("\x1b[2J\t\0\x7f", 7), "\\x1B[2J\\x09\\x00\\x7F"},
        {"the first and the last C1 control", "\xc2\x80 \xc2\x9f", "\\xC2\\x80 \\xC2\\x9F"},
        {"a continuation byte alone", "\x80" "a", "\\x80a"},
        {"bytes that never start a character", "\xc0\xaf \xc1\xbf \xf5\x80\x80\x80 \xff",
         "\\xC0\\xAF \\xC1\\xBF \\xF5\\x80\\x80\\x80 \\xFF"},
        {"an overlong three-byte slash", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"the largest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"a character cut at the end", "a\xe2\x82", "a\\xE2\\x82"},
        {"a character cut by the next one", "\xe2\x82" "b", "\\xE2\\x82" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown, terminal_text(c.text));
    }
}

TEST(EchoedLine, ShowsTheLineFromItsFirstCharacterWithItsColumn)
{
    const struct {
        const char* name;
        std::string text;
        SourceKind source;
        // Column of the first character of `text`, counted from 1. Skipped blanks are added to it:
        // 3841 with two blanks gives 3843, and 1 with four gives 5.
        std::size_t text_column;
        std::string shown;
    } cases[] = {
        {"no blanks in front", "X=1 Y=2", SourceKind::with_text, 1, "line 7: X=1 Y=2"},
        {"blanks in front", "  \t X=1\tY=2 ", SourceKind::with_text, 1, "line 7, column 5: X=1\\x09Y=2 "},
        {"text cut after blanks already", "  X=1", SourceKind::with_text, 3841, "line 7, column 3843: X=1"},
        {"a blank line", " \t ", SourceKind::with_text, 1, "line 7: (blank line)"},
        {"an empty source", "", SourceKind::empty, 1, "line 7: (the source is empty)"},
        {"a blank source", "  ", SourceKind::blank_lines, 1, "line 7: (the source has only blank lines)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shown, echoed_line(7, c.text, c.source, c.text_column));
    }
}

}  // namespace
}  // namespace kelmora::cli
