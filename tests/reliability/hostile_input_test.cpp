// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input: every byte value, NUL and byte 26, invalid UTF-8, numbers of
// 1,000 digits, the limits of a double, negative zero, ten million blanks.
// Each converts as the reading and filter rules say or stops with
// "Invalid input"; nothing crashes or hangs.

#include "child_process.h"
#include "conversion/errors/io_error.h"
#include "conversion/files/text_file.h"
#include "conversion/numbers/number_format.h"
#include "conversion_cases.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmora {
namespace {

using testing::conversion_cases;
using testing::ConversionCase;
using testing::vertex_line;

// The list, or the error's message.
std::string outcome_of(const ConversionCase& conversion, const PaneText& source, PaneText& pane)
{
    ScratchFolder folder;
    try {
        conversion.convert(source, pane, folder);
        return pane.text();
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::string outcome_of(const ConversionCase& conversion, const std::string& source_text)
{
    PaneText pane;
    return outcome_of(conversion, PaneText(source_text), pane);
}

std::string mapcad_list(const std::string& rows)
{
    return "  \r\n  \r\n" + rows;
}

// Only a digit leaves the vertex whole: a space makes four numbers, '.' and '-'
// a malformed one, a line end a row cut short, and any dropped byte would glue
// 12 and 34.5 into 1234.5.
TEST(HostileInput, EveryByteValueInsideANumberIsPartOfItOrStopsTheConversion)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char c = static_cast<char>(byte);
        const std::string expected =
            c >= '0' && c <= '9' ? mapcad_list("  6  12" + std::string(1, c) + "34.5\r\n") : "Invalid input";
        EXPECT_EQ(expected, outcome_of(conversion_cases[0], "X=12" + std::string(1, c) + "34.5 Y=6 Z=7\r\n"));
    }
}

TEST(HostileInput, AllByteValuesInOrderAreReadUpToByte26AndHoldNoNumber)
{
    std::string all_bytes;
    for (int byte = 0; byte < 256; ++byte)
        all_bytes += static_cast<char>(byte);
    // Up to byte 26 there are three lines without a kept byte: a source of words.
    const std::string panes[] = {"\r\n\r\n", "", ""};
    for (std::size_t i = 0; i < conversion_cases.size(); ++i) {
        PaneText pane("an earlier list");
        EXPECT_EQ("Invalid input", outcome_of(conversion_cases[i], PaneText(all_bytes), pane));
        EXPECT_EQ(panes[i], pane.text());
    }
}

// NUL bytes between the words before the labels change nothing; between the
// labels and numbers the line no longer runs as a vertex line, and between the
// digits of a number they would glue it from pieces: the line is no vertex. Text after the
// byte 26 that ends the source would be lost: it stops the conversion; blanks
// and line ends after it change nothing.
TEST(HostileInput, NulBytesBetweenWordsChangeNothingAndTextAfterByte26Stops)
{
    std::string vertex_lines;
    for (const auto& [x, y] : testing::sample_vertices)
        vertex_lines += vertex_line(x, y) + "\r\n";
    std::string with_nul_between_words;
    std::string with_nul_between_labels;
    std::string with_nul_everywhere;
    bool before_labels = true;
    for (const char c : vertex_lines) {
        const std::string nul_and_space("\0 \0", 3);
        before_labels = c == '\n' || (before_labels && c != 'X');
        with_nul_between_words += c == ' ' && before_labels ? nul_and_space : std::string(1, c);
        with_nul_between_labels += c == ' ' && !before_labels ? nul_and_space : std::string(1, c);
        with_nul_everywhere += c;
        if (c != '\r' && c != '\n')
            with_nul_everywhere += '\0';
    }
    for (const ConversionCase& conversion : conversion_cases) {
        SCOPED_TRACE(conversion.list);
        const std::string expected = outcome_of(conversion, vertex_lines);
        EXPECT_EQ(expected, outcome_of(conversion, with_nul_between_words));
        EXPECT_EQ("Invalid input", outcome_of(conversion, with_nul_between_labels));
        EXPECT_EQ("Invalid input", outcome_of(conversion, with_nul_everywhere));
        EXPECT_EQ("Invalid input", outcome_of(conversion, vertex_lines + '\x1a' + vertex_line("1", "2") + "\r\n"));
        EXPECT_EQ(expected, outcome_of(conversion, vertex_lines + "\x1a \t\r\n\x1a\n"));
    }
    // Byte 26 inside a vertex line: the part in front of it is still a vertex.
    EXPECT_EQ(mapcad_list("  2  1\r\n"), outcome_of(conversion_cases[0], "X=1 Y=2 Z=3\x1a  \r\n"));
    EXPECT_EQ("Invalid input", outcome_of(conversion_cases[0], "X=1 Y=2 Z=3\x1a Y=7 Z=8\r\n"));
}

// A run of digits longer than a token would be cut into 255-byte tokens, and
// one number would become a row: it stops the conversion instead.
TEST(HostileInput, LongRunsOfDigitsStopTheConversion)
{
    const std::string digits = std::string(255, '1') + std::string(255, '2') + std::string(255, '3');
    for (const ConversionCase& conversion : conversion_cases) {
        SCOPED_TRACE(conversion.list);
        EXPECT_EQ("Invalid input", outcome_of(conversion, "X=" + digits + "\r\n"));
        EXPECT_EQ("Invalid input", outcome_of(conversion, "X=" + digits + "4\r\n"));
    }
}

TEST(HostileInput, NegativeZeroKeepsItsSignEverywhere)
{
    const std::string source = vertex_line("-0.0000", "-0", "-.0") + "\r\n" + vertex_line("-0.0004", "-0.0005", "-0.0000") + "\r\n";
    EXPECT_EQ(mapcad_list("  -0  -0\r\n  -0.001  -0\r\n"), outcome_of(conversion_cases[0], source));
    EXPECT_EQ("       2\r\n"
              "       1        -0.000        -0.000    -0.000\r\n"
              "       2        -0.001        -0.000    -0.000\r\n",
              outcome_of(conversion_cases[1], source));
    EXPECT_EQ("       2\r\n"
              "       1 ;       -0.000 ;       -0.000 ;   -0.000\r\n"
              "       2 ;       -0.001 ;       -0.000 ;   -0.000\r\n",
              outcome_of(conversion_cases[2], source));
}

TEST(HostileInput, TenMillionBlanksAreSkipped)
{
    const std::string blanks(10'000'000, ' ');
    for (const ConversionCase& conversion : conversion_cases)
        EXPECT_EQ("Invalid input", outcome_of(conversion, blanks + "\r\n")) << conversion.list;
    EXPECT_EQ(mapcad_list("  2  1\r\n"), outcome_of(conversion_cases[0], blanks + "в точке  X=1 Y=2 Z=3\r\n"));
    EXPECT_EQ(mapcad_list("  2  1\r\n"), outcome_of(conversion_cases[0], "X=1" + blanks + "Y=2 Z=3" + blanks));
}

// The filter drops "E" and "+", so tokens this far out reach only the reading
// of a text file; they go through the formats without fault.
TEST(HostileInput, TokensAtTheLimitsOfADouble)
{
    struct Case {
        const char* token;
        const char* general;
        const char* fixed;  // width 12, 3 decimals
    };
    const Case cases[] = {
        {"1E400", "+Inf", "        +Inf"},
        {"-1E400", "-Inf", "        -Inf"},
        {"1.7976931348623157E308", "1.79769313486232E308", " 1.79769313486232E+308"},
        {"-1.7976931348623157E308", "-1.79769313486232E308", "-1.79769313486232E+308"},
        {"2.2250738585072014E-308", "2.2250738585072E-308", "       0.000"},
        {"4.9E-324", "4.94065645841247E-324", "       0.000"},
        {"-4.9E-324", "-4.94065645841247E-324", "      -0.000"},
        {"1E-400", "0", "       0.000"},
        {"-1E-400", "-0", "      -0.000"},
        {"1e308", "1E308", " 1.00000000000000E+308"},
    };
    testing::TempFolder folder;
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.token) + "\r\n";
    testing::write_bytes(folder.file("limits.txt"), text + "+Inf");
    TextFile file(folder.file("limits.txt"));
    file.open_for_reading();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const double value = file.read_number();
        EXPECT_EQ(c.general, general_format(value));
        EXPECT_EQ(c.fixed, fixed_format(value, 12, 3));
    }
    // The formats' texts for infinities are not number tokens.
    try {
        file.read_number();
        FAIL() << "+Inf was read as a number";
    } catch (const IoError& error) {
        EXPECT_EQ(io_code::invalid_input, error.code());
    }
}

// A later line that is not UTF-8 in a text whose first line beyond ASCII is:
// its words could not be known, so that an arc's centre might pass for a vertex.
TEST(HostileInput, InvalidUtf8AfterAUtf8LineIsRefusedAsMixedEncodings)
{
    testing::TempFolder work;
    testing::TempFolder temp;
    std::string garbled = "Команда: _list\r\n";
    for (const auto& [x, y] : testing::sample_vertices)
        garbled += "\xff\xfe \xc0\x80\xed\xa0\x80 \x80\xe2\x82 X=" + std::string(x) + " Y=" + y + " Z= 0.0000 \xf8\xc3\r\n";
    testing::write_bytes(work.file("garbled.txt"), garbled);
    for (const char* list : {"akt", "txt", "csv", "clip"}) {
        SCOPED_TRACE(list);
        testing::ProgramRun run;
        run.temp_folder = temp.path().string();
        run.arguments = {list, work.file("garbled.txt")};
        const auto result = testing::run_program(KELMORA_CONVERT_PATH, run);
        EXPECT_EQ(1, result.exit_code);
        EXPECT_EQ("", result.standard_output);
        EXPECT_TRUE(result.standard_error.starts_with("kelmora-convert: Invalid input: the text mixes encodings"))
            << result.standard_error;
        EXPECT_NE(std::string::npos, result.standard_error.find("\nline 2: ")) << result.standard_error;
    }
}

}  // namespace
}  // namespace kelmora
