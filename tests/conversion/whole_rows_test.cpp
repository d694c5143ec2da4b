// SPDX-License-Identifier: GPL-3.0-or-later
// A vertex row is whole or it is an error: the filter may not change a number
// by dropping a byte inside it, and nothing but spaces may follow the third
// number. Both engines stop at the first such line, in every list.

#include "conversions.h"
#include "engine_outcomes.h"
#include "number_bytes.h"
#include "sample_source.h"
#include "source_line.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using testing::EngineOutcome;
using testing::vertex_line;

using testing::all_lists;

// Checks that a line which is not a whole row stops both engines at that line, and that whole rows
// still convert. GlueCheck is first tested alone, fed once with a complete line and once byte by
// byte. The next tests take pass_outcome() as the reference for every list kind, check it against
// the expected values, and compare streaming_outcome() with it under each of option_sets(). The
// last test calls the conversions directly to see what they wrote before they threw.
bool glued_whole(std::string_view line)
{
    GlueCheck check;
    std::string kept(line.size(), '\0');
    check.keep(line.data(), line.data() + line.size(), kept.data());
    return check.glued();
}

// One GlueCheck gets the line in separate calls, so it has to remember what came before. The
// single output byte is overwritten each time, since only glued() matters here.
bool glued_byte_by_byte(std::string_view line)
{
    GlueCheck check;
    char kept = 0;
    for (const char& c : line)
        check.keep(&c, &c + 1, &kept);
    return check.glued();
}

TEST(GlueCheck, FindsNumbersThatDroppedBytesWouldGlueOrSplit)
{
    // A line counts as glued when dropped bytes would change a number: 1,5 without its comma would
    // read 15, while in "1, 5" the blank keeps the two apart. A letter does no harm when a blank
    // or an equals sign stands between it and the digits.
    const struct {
        // Literals such as "\xa0" "252" are split because a hex escape takes every hex digit that
        // follows it.
        const char* line;
        bool glued;
    } cases[] = {
        {"X=2.2529E+06", true},
        {"1,5", true},
        {"2\xc2\xa0" "252\xc2\xa0" "858.77", true},
        {"0x10", true},
        {"X=1.5\tY=2.5", true},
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

std::vector<StreamingOptions> option_sets()
{
    // The defaults, then the smallest blocks without workers, then small blocks with two workers.
    // Blocks of 1 and 5 are shorter than a row, so rows are cut in many places, and the low
    // long_line values make ordinary rows count as long.
    return {{}, {.workers = 0, .block_size = 1, .long_line = 1}, {.workers = 2, .block_size = 5, .long_line = 40}};
}

const std::string vertex = vertex_line("2252858.7749", "580841.6513");

TEST(WholeRows, ALineThatIsNotAWholeRowStopsBothEnginesThere)
{
    const struct {
        const char* name;
        std::string text;
        std::size_t line;
    } cases[] = {
        {"scientific units", vertex + "\r\n          в точке  X=2.2529E+06  Y=5.8084E+05  Z=0.0000E+00\r\n", 2},
        {"decimal commas", "2252858,7749 580841,6513 0\r\n", 1},
        {"digit groups joined by a no-break space", "2\xc2\xa0" "252\xc2\xa0" "858.77 580841.65 0\r\n", 1},
        {"a hexadecimal number", vertex + "\n0x10 1 2\n", 2},
        {"labels after tabs", "X=10\tY=20 Z=30 40\r\n", 1},
        {"a numbered point list", "12  2252858.77  580841.65  0.0\r\n", 1},
        {"a fourth number after blank lines", vertex + "\r\n\r\n\r\n1 2 3 4\r\n", 4},
        {"a fourth number cut from a long token", "1 2 " + std::string(300, '7') + "\r\n", 1},
        {"a glued word after the third number", "1 2 3 a1b2\r\n", 1},
        {"a glued number at the end of a long line", "1 2 3" + std::string(2000, ' ') + "ф1,5\r\n", 1},
        {"a short row before a glued line", vertex + "\r\n1 2\r\n1,5 2 3\r\n", 2},
        {"a glued line before a short row", vertex + "\r\n1,5 2 3\r\n1 2\r\n", 2},
        {"a glued line before a line of words", vertex + "\r\n1,5 2 3\r\nКоманда:\r\n", 2},
    };
    for (const auto& c : cases) {
        // Taken from the source by line number, so the table need not repeat the line as the error
        // shows it.
        const std::string line_text = shown_line(source_line(c.text, c.line)).text;
        for (const ListKind kind : all_lists()) {
            SCOPED_TRACE(std::string(c.name) + ", " + testing::name_of(kind));
            ScratchFolder folder;
            const EngineOutcome passes = testing::pass_outcome(kind, c.text, folder);
            EXPECT_EQ("Invalid input", passes.error);
            EXPECT_EQ(c.line, passes.line);
            EXPECT_EQ(line_text, passes.line_text);
            for (const auto& options : option_sets())
                EXPECT_EQ(passes, testing::streaming_outcome(kind, c.text, options));
        }
    }
}

// A sign or a digit that the filter cannot read, next to a number, would be
// dropped without a trace; a number longer than a token would be cut in two.
TEST(WholeRows, ANumberNextToAnotherCharacterOrTooLongStopsBothEngines)
{
    const std::string minus = "\xe2\x88\x92";           // U+2212
    const std::string en_dash = "\xe2\x80\x93";         // U+2013
    const std::string wide_minus = "\xef\xbc\x8d";      // U+FF0D
    const std::string wide_two = "\xef\xbc\x92";        // U+FF12
    const std::string wide_three = "\xef\xbc\x93";      // U+FF13
    // The longest number allowed; one digit more is number_too_long.
    const std::string digits_255(255, '7');
    // A lost character would leave a believable number: without its fullwidth 2, 2252858.7749
    // would read 252858.7749. A letter is allowed once a blank separates it, so "3 м" passes and
    // "3м" does not. A 256-digit number followed by 2 is also too short for a row, yet its length
    // is what is reported.
    const struct {
        const char* name;
        std::string line;
        RowFault fault;  // none: a whole row
    } cases[] = {
        {"a minus sign", "          в точке  X=" + minus + "2252858.7749  Y=580841.6513  Z=   0.0000",
         RowFault::number_next_to_other_character},
        {"an en dash", "  в точке  X=" + en_dash + "1.5 Y=2 Z=0", RowFault::number_next_to_other_character},
        {"a fullwidth minus", "1 2 " + wide_minus + "3", RowFault::number_next_to_other_character},
        {"a fullwidth digit first", "  в точке  X=" + wide_two + "252858.7749 Y=1 Z=0", RowFault::number_next_to_other_character},
        {"a fullwidth digit last", "  at point  X=1 Y=580841.651" + wide_three + " Z=0", RowFault::number_next_to_other_character},
        {"at the start of the line", wide_two + "1 2 3", RowFault::number_next_to_other_character},
        {"at the end of the line", "1 2 3м", RowFault::number_next_to_other_character},
        {"a unit after a blank", "1 2 3 м", RowFault::none},
        {"a label before its blank", "точке X=1 Y=2 Z=3", RowFault::none},
        {"a 255-digit number", "1 2 " + digits_255, RowFault::none},
        {"a 256-digit number", "1 2 " + digits_255 + "7", RowFault::number_too_long},
        {"a 256-digit number first", digits_255 + "7 2", RowFault::number_too_long},
        {"a 300-digit fourth number", "1 2 3 " + digits_255 + "77", RowFault::number_too_long},
    };
    for (const auto& c : cases) {
        const std::string text = vertex + "\r\n" + c.line + "\r\n";
        for (const ListKind kind : all_lists()) {
            SCOPED_TRACE(std::string(c.name) + ", " + testing::name_of(kind));
            ScratchFolder folder;
            const EngineOutcome passes = testing::pass_outcome(kind, text, folder);
            EXPECT_EQ(c.fault, passes.fault);
            EXPECT_EQ(c.fault == RowFault::none ? "" : "Invalid input", passes.error);
            EXPECT_EQ(c.fault == RowFault::none ? 0u : 2u, passes.line);
            for (const auto& options : option_sets())
                EXPECT_EQ(passes, testing::streaming_outcome(kind, text, options));
        }
    }
}

TEST(WholeRows, CleanVertexLinesGiveTheirListsInBothEngines)
{
    // Words may follow the third number after a blank. The 2000 blanks go far past the long_line
    // values of 1 and 40, so the word at the end lies beyond either limit.
    const std::string sources[] = {
        vertex + "  м\r\n",
        vertex_line("-0.5", "-12.25", "-0.0") + "   \r\n",
        "  X=1 Y=2 Z=3 площадь\r\n" + vertex + "\r\n",
        "1 2 3" + std::string(2000, ' ') + "слой\r\n",
    };
    for (const auto& text : sources) {
        for (const ListKind kind : all_lists()) {
            SCOPED_TRACE(text + ", " + testing::name_of(kind));
            ScratchFolder folder;
            const EngineOutcome passes = testing::pass_outcome(kind, text, folder);
            EXPECT_EQ("", passes.error);
            for (const auto& options : option_sets())
                EXPECT_EQ(passes, testing::streaming_outcome(kind, text, options));
        }
    }
}

// The pane keeps the rows made before the line, as for a short row.
TEST(WholeRows, ThePaneHoldsTheRowsMadeBeforeTheLine)
{
    // The middle line is in scientific units and stops the conversion. The third is a good vertex
    // that must not appear in the output.
    const PaneText source(vertex + "\r\n" + vertex_line("2.2529E+06", "5.8084E+05") + "\r\n" + vertex + "\r\n");
    // Declared before the ScratchFolder placed inside it, so it is destroyed after it.
    testing::TempFolder base;
    ScratchFolder folder(base.path().string());
    PaneText mapcad;
    EXPECT_THROW(convert_to_mapcad(source, mapcad, folder), IoError);
    // One row for the first vertex, with Y before X, under two empty lines.
    EXPECT_EQ("\r\n\r\n  580841.6513  2252858.7749\r\n", mapcad.text());
    PaneText numbered;
    EXPECT_THROW(convert_to_numbered_text(source, numbered, folder), IoError);
    EXPECT_EQ("1            580841.6513  2252858.7749  0\r\n", numbered.text());
}

}  // namespace
}  // namespace kelmora
