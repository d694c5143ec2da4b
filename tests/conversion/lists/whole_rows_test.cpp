// SPDX-License-Identifier: GPL-3.0-or-later
// A vertex row is whole or it is an error: the filter may not change a number
// by dropping a byte inside it, and nothing but spaces may follow the third
// number. Both engines stop at the first such line, in every list.

#include "both_engines.h"
#include "conversion/text/source_line.h"
#include "sample_source.h"

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using testing::EngineOutcome;
using testing::vertex_line;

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
        const std::string line_text = shown_line(source_line(c.text, c.line)).text;
        testing::expect_both_engines_agree(c.name, c.text, [&](const EngineOutcome& passes) {
            EXPECT_EQ("Invalid input", passes.error);
            EXPECT_EQ(c.line, passes.line);
            EXPECT_EQ(line_text, passes.line_text);
        });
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
    const std::string digits_255(255, '7');
    const struct {
        const char* name;
        std::string line;
        RowFault fault;  // none: a whole row
    } cases[] = {
        {"a minus sign", "          в точке  X=" + minus + "2252858.7749  Y=580841.6513  Z=   0.0000",
         RowFault::number_next_to_other_character},
        {"an en dash", "  в точке  X=" + en_dash + "1.5 Y=2 Z=0", RowFault::number_next_to_other_character},
        {"a fullwidth minus", "1 2 " + wide_minus + "3", RowFault::number_next_to_other_character},
        {"a fullwidth digit first", "  в точке  X=" + wide_two + "252858.7749 Y=1 Z=0", RowFault::other_script_digit},
        {"a fullwidth digit last", "  at point  X=1 Y=580841.651" + wide_three + " Z=0", RowFault::other_script_digit},
        {"at the start of the line", wide_two + "1 2 3", RowFault::other_script_digit},
        {"at the end of the line", "1 2 3м", RowFault::number_next_to_other_character},
        {"a unit after a blank", "1 2 3 м", RowFault::none},
        {"a label before its blank", "точке X=1 Y=2 Z=3", RowFault::none},
        {"a 255-digit number", "1 2 " + digits_255, RowFault::none},
        {"a 256-digit number", "1 2 " + digits_255 + "7", RowFault::number_too_long},
        {"a 256-digit number first", digits_255 + "7 2", RowFault::number_too_long},
        {"a 300-digit fourth number", "1 2 3 " + digits_255 + "77", RowFault::number_too_long},
    };
    // Rows without labels stand in a text of rows; labelled lines in AutoCAD's output.
    const std::string row = "2252858.7749 580841.6513 0.0000";
    for (const auto& c : cases) {
        const std::string& before = c.line.find('=') == std::string::npos ? row : vertex;
        testing::expect_both_engines_agree(c.name, before + "\r\n" + c.line + "\r\n", [&](const EngineOutcome& passes) {
            EXPECT_EQ(c.fault, passes.fault);
            EXPECT_EQ(c.fault == RowFault::none ? "" : "Invalid input", passes.error);
            EXPECT_EQ(c.fault == RowFault::none ? 0u : 2u, passes.line);
        });
    }
}

TEST(WholeRows, CleanVertexLinesGiveTheirListsInBothEngines)
{
    const std::string sources[] = {
        vertex + "  м\r\n",
        vertex_line("-0.5", "-12.25", "-0.0") + "   \r\n",
        "  X=1 Y=2 Z=3 площадь\r\n" + vertex + "\r\n",
        "1 2 3" + std::string(2000, ' ') + "слой\r\n",
    };
    for (const auto& text : sources)
        testing::expect_both_engines_agree(text, text, [](const EngineOutcome& passes) { EXPECT_EQ("", passes.error); });
}

}  // namespace
}  // namespace kelmora
