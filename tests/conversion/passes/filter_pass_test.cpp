// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/passes/filter_pass.h"

#include "conversion/errors/io_error.h"
#include "conversion/numbers/number_bytes.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using testing::TempFolder;
using testing::pane_of;

// The pass without the origins of the lines, which these cases do not look at.
void run_filter_pass(const PaneText& source, const std::string& scratch_path, PaneText& target)
{
    FilteredLineOrigins origins;
    // The qualified name picks the four-argument function of the enclosing namespace; this helper
    // sits in the unnamed one and takes three.
    kelmora::run_filter_pass(source, scratch_path, target, origins);
}

TEST(FilterPass, ReducesTheSampleLinesToTheirNumbers)
{
    TempFolder folder;
    const std::string scratch = folder.file("AutoCAD.akt");
    const PaneText source = testing::sample_source();
    // The target starts with text that the expected pane lacks, so the comparison also shows that
    // the pass replaces old text instead of adding to it.
    PaneText target("ПРИМЕЧАНИЕ:\r\n");
    run_filter_pass(source, scratch, target);

    // Blanks stay where letters and equals signs go: "X=1  Y=2  Z=   0.0000" becomes "1  2
    // 0.0000", the two blanks before Z and the three after it making five.
    PaneText expected;
    for (const auto& [x, y] : testing::sample_vertices)
        expected.add_line(std::string(13, ' ') + x + "  " + y + "     0.0000");
    EXPECT_EQ(expected.text(), target.text());
    EXPECT_EQ(8u, target.line_count());
    // The scratch file holds the source text as it came in, not the filtered lines.
    EXPECT_EQ(source.text(), testing::read_bytes(scratch));
}

TEST(FilterPass, KeepsOnlyBlanksMinusSignsPointsAndDigits)
{
    // A line gives no output if it has no digit, or if it is refused although it holds numbers, as
    // with "площадь" and "центр". Dropping bytes can change a value: "1,5" becomes 15 and
    // "1.5E+03" becomes 1.503. Byte 0x1A ends the whole text, so neither " 3" nor the line "4 5 6"
    // comes through.
    const struct {
        const char* name;
        PaneText source;
        const char* target;
    } cases[] = {
        {"empty source", PaneText(""), ""},
        {"empty lines only", PaneText("\r\n\r\n\n"), ""},
        {"a line without a digit gives no line", pane_of({"Итого:", "*Отмена*", "-----", " - . "}), ""},
        {"AutoCAD's words and headers give no line",
         pane_of({"Команда: _list", "  LWPOLYLINE  Слой: \"0\"", "     площадь   43243.6023"}), ""},
        {"a refused line gives no line either", pane_of({"1 2 3", "  центр  X=1.5  Y=2  Z=0"}), "1 2 3\r\n"},
        {"spaces stay", pane_of({"   1"}), "   1\r\n"},
        {"a tab parts numbers", pane_of({"1.5\t2.5\t0.0"}), "1.5\t2.5\t0.0\r\n"},
        {"decimal comma", pane_of({"1,5"}), "15\r\n"},
        {"exponent", pane_of({"1.5E+03"}), "1.503\r\n"},
        {"LF line ends", PaneText("a 1\nb 2\n"), " 1\r\n 2\r\n"},
        {"CR line ends", PaneText("a 1\rb 2"), " 1\r\n 2\r\n"},
        {"end-of-file character", PaneText("a=1 2\x1A 3\r\n4 5 6\r\n"), "1 2\r\n"},
        // Beyond ASCII, a line of UTF-8 text; any byte would be a text of mixed encodings.
        {"every ASCII byte value", PaneText([] {
             // Bytes 10 and 13 would end the line and 26 the text, so they are left out. The kept
             // bytes appear in ascending order: tab 9, blank 32, minus 45, point 46, digits 48 to
             // 57.
             std::string all;
             for (int byte = 1; byte < 128; ++byte)
                 if (byte != 10 && byte != 13 && byte != 26)
                     all += static_cast<char>(byte);
             return all;
         }()),
         "\t -.0123456789\r\n"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaneText target("old");
        run_filter_pass(c.source, folder.file("AutoCAD_Coords.txt"), target);
        EXPECT_EQ(c.target, target.text());
    }
}

TEST(FilterPass, StopsBeforeTouchingTheTargetWhenTheScratchFileCannotBeWritten)
{
    TempFolder folder;
    PaneText target("note\r\n");
    // The folder "gone" is not created here, so the scratch file cannot be opened and the pass
    // throws before it reaches the target.
    EXPECT_THROW(run_filter_pass(testing::sample_source(), folder.file("gone/AutoCAD.akt"), target), PaneFileError);
    EXPECT_EQ("note\r\n", target.text());
}

// The filter drops every byte but blanks, minus signs, points and digits:
// the glue check tells when that would change a number.
bool glued_whole(std::string_view line)
{
    GlueCheck check;
    // The output buffer is as long as the line, which is enough because the check keeps bytes or
    // drops them but adds none.
    std::string kept(line.size(), '\0');
    check.keep(line.data(), line.data() + line.size(), kept.data());
    return check.glued();
}

bool glued_byte_by_byte(std::string_view line)
{
    // One check object must see the whole line: for "1,5" the verdict at the 5 depends on the
    // digit and the comma of earlier calls.
    GlueCheck check;
    char kept = 0;
    for (const char& c : line)
        check.keep(&c, &c + 1, &kept);
    return check.glued();
}

TEST(GlueCheck, FindsNumbersThatDroppedBytesWouldGlueOrSplit)
{
    // A number is glued when dropped bytes stand between its characters with no blank: "1,5" is,
    // "1, 5" is not. ASCII letters at one end do no harm ("1.5E", "X=1.5"), but a character beyond
    // ASCII touching a digit does, since it may be a sign or digit that gets lost, like U+2212 or
    // the fullwidth three. In the ё case the equals sign stands between. The literals are split
    // because a hex escape would otherwise swallow the digits after it.
    const struct {
        const char* line;
        bool glued;
    } cases[] = {
        {"X=2.2529E+06", true},
        {"1,5", true},
        {"2\xc2\xa0" "252\xc2\xa0" "858.77", true},
        {"0x10", true},
        {"X=1.5\tY=2.5", false},
        {"1.5E+03 2", true},
        {"  в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000", false},
        {"в", false},
        {"точке", false},
        {"Z=", false},
        {"X=2252858.7749", false},
        {"-0.5", false},
        {"1.5E", false},
        {"м2 -", true},
        {"X=\xe2\x88\x92" "2252858.7749", true},
        {"Y=580841.651\xef\xbc\x93", true},
        {"\xd1\x91=12", false},
        {"12 м", false},
        {"\xe2\x80\x93", false},
        {"1, 5", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.glued, glued_whole(c.line));
        EXPECT_EQ(c.glued, glued_byte_by_byte(c.line));
    }
}

// Long runs of digits, points and spaces are taken a word at a time, from
// whatever state the bytes before them left: the same kept bytes and the
// same verdict as one byte at a time.
TEST(GlueCheck, TakesLongRunsAsByteByByte)
{
    // The second verdict is narrower than the first: it is set when the touching character lies
    // beyond ASCII, so "1.5E+03..." is glued without it. A lone byte 0x80 after a digit already
    // counts.
    const struct {
        const char* line;
        bool glued;
        bool glued_to_other_character;
    } cases[] = {
        {"\xe2\x88\x92" "12345678.1234", true, true},
        {"1.5E+0312345678.5", true, false},
        {"12345678.1234E", false, false},
        {"12345678.1234\xd0\xbc", true, true},
        {"12345678\t12345678 -0.5", false, false},
        {"1234567.1234567/12345678", true, false},
        {"        12345678.  \xd0\xbc", false, false},
        {"X=12345678 Y=-1234567.5 Z=   0.0000   ", false, false},
        {"-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-.-", false, false},
        {"12345678901234567890123456789012345678901234567890\x80", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string_view line(c.line);
        GlueCheck whole;
        std::string kept(line.size(), '\0');
        // keep() returns how many bytes it wrote, and the buffer is cut to that length before the
        // comparison.
        kept.resize(whole.keep(line.data(), line.data() + line.size(), kept.data()));
        GlueCheck by_byte;
        std::string kept_by_byte;
        for (const char& byte : line) {
            char out = 0;
            // For a single byte the count is 1 if it was kept; otherwise out holds nothing to
            // append.
            if (by_byte.keep(&byte, &byte + 1, &out) == 1)
                kept_by_byte += out;
        }
        EXPECT_EQ(kept_by_byte, kept);
        EXPECT_EQ(c.glued, whole.glued());
        EXPECT_EQ(c.glued_to_other_character, whole.glued_to_other_character());
        EXPECT_EQ(c.glued, by_byte.glued());
    }
}

}  // namespace
}  // namespace kelmora
