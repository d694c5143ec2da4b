// SPDX-License-Identifier: GPL-3.0-or-later
// Sources in the encodings Windows users have, decoded before any rule, in
// both engines: the same lists as from UTF-8, and the same refusals.

#include "both_engines.h"
#include "conversion/text/text_decoder.h"
#include "encoded_texts.h"
#include "sample_source.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora {
namespace {

using testing::EngineOutcome;
using testing::be;
using testing::le;
using testing::windows_1251;

// Checks how text decoding chooses an encoding and that both engines then agree on the result.
// decode_text() and TextDecoder are tested directly on byte strings built with le(), be() and
// windows_1251(). expect_decoded_engines() sends the same bytes through the pass engine and the
// streaming engine; it compares each streaming outcome with the pass outcome and leaves the
// expected values to the caller's check. Refusals are tested together with their order: an error
// on an earlier line has to win over undecodable bytes further on.
const std::string little_endian_mark = "\xFF\xFE";
const std::string big_endian_mark = "\xFE\xFF";
const std::string utf8_mark = "\xEF\xBB\xBF";

const std::string whole_list_output = "Команда: _list\r\n"
                                      "Выберите объекты: найдено: 1\r\n"
                                      "Выберите объекты:\r\n"
                                      "\r\n"
                                      "                  LWPOLYLINE  Слой: \"Границы\"\r\n"
                                      "                            Пространство: Пространство модели\r\n"
                                      "                   Метка = 2a3\r\n"
                                      "            Замкнутая\r\n"
                                      "    Постоянная ширина    0.0000\r\n"
                                      "          площадь   12.5000\r\n"
                                      "         периметр   15.0000\r\n"
                                      "\r\n"
                                      "          в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000\r\n"
                                      "          в точке  X=2253078.3339  Y=581058.6991  Z=   0.0000\r\n"
                                      "Нажмите ENTER для продолжения:\r\n"
                                      "          в точке  X=2253399.8738  Y=581083.8814  Z=   0.0000\r\n";

// Works on its own copy and erases the CR of each pair in place. The index then stands on the LF,
// so the next search starts behind the pair already handled: "a\r\nb" becomes "a\nb" with the
// index at 1.
std::string with_lf_line_ends(std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// Decoding comes before the lists part: a list without a count line and one
// with it stand for all where the list does not matter.
const std::vector<ListKind> two_lists{ListKind::mapcad, ListKind::numbered_text};

// The output as AutoCAD's log holds it between LOGFILEON and LOGFILEOFF:
// the session header and its row of dashes first.
std::string in_autocad_log(const std::string& output)
{
    // The closing line is joined on directly, so the output has to end with a line end of its own.
    return "[ AutoCAD - Tue Oct 06 13:07:22 2026  ]\r\n" + std::string(40, '-') + "\r\nКоманда: LOGFILEON\r\n" + output
           + "Команда: LOGFILEOFF\r\n";
}

// Both engines, every option set: the outcome of the bytes as kelmora-convert
// decodes them.
template <typename Check>
void expect_decoded_engines(std::string_view bytes, const std::vector<ListKind>& kinds, Check&& check)
{
    for (const ListKind kind : kinds) {
        SCOPED_TRACE(testing::name_of(kind));
        ScratchFolder folder;
        const EngineOutcome passes = testing::decoded_pass_outcome(kind, bytes, folder);
        // The caller judges the pass outcome alone. The comparisons below carry that verdict over
        // to streaming, for each block size and worker count, and the traces name the combination
        // that differs.
        check(kind, passes);
        for (const auto& options : testing::streaming_option_sets()) {
            SCOPED_TRACE("block " + std::to_string(options.block_size) + ", workers " + std::to_string(options.workers));
            EXPECT_EQ(passes, testing::decoded_streaming_outcome(kind, bytes, options));
        }
    }
}

TEST(TextDecoding, EveryEncodingGivesTheListsOfTheUtf8Text)
{
    // The log cases put lines around the list, with digits in the header's date and time, and
    // still have to equal the outcome of the bare list.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", whole_list_output},
        {"UTF-8 with a byte order mark", utf8_mark + whole_list_output},
        {"UTF-16 LE with a byte order mark", little_endian_mark + le(whole_list_output)},
        {"UTF-16 BE with a byte order mark", big_endian_mark + be(whole_list_output)},
        {"UTF-16 LE without a byte order mark", le(whole_list_output)},
        {"UTF-16 BE without a byte order mark", be(whole_list_output)},
        {"UTF-16 LE without a mark, a line of spaces first", le("   \r\n" + whole_list_output)},
        {"Windows-1251", windows_1251(whole_list_output)},
        {"Windows-1251 with LF line ends", windows_1251(with_lf_line_ends(whole_list_output))},
        {"AutoCAD's log in Windows-1251", windows_1251(in_autocad_log(whole_list_output))},
        {"AutoCAD's log in UTF-8", in_autocad_log(whole_list_output)},
    };
    std::map<ListKind, EngineOutcome> from_utf8;
    for (const ListKind kind : testing::all_lists()) {
        ScratchFolder folder;
        from_utf8[kind] = testing::pass_outcome(kind, whole_list_output, folder);
        // Without this, the same refusal on both sides would count as equal lists.
        EXPECT_TRUE(from_utf8[kind].error.empty()) << from_utf8[kind];
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_decoded_engines(c.bytes, testing::all_lists(), [&](ListKind kind, const EngineOutcome& passes) {
            EXPECT_EQ(from_utf8[kind], passes);
        });
    }
    // Compares the characters themselves, since a list need not show a wrongly decoded word. The
    // second check also shows that the mark is not part of the text.
    EXPECT_EQ(whole_list_output, decode_text(windows_1251(whole_list_output)).text);
    EXPECT_EQ(whole_list_output, decode_text(big_endian_mark + be(whole_list_output)).text);
}

TEST(TextDecoding, TheFirstLineWithAByteAbove127Decides)
{
    // The second case shows what deciding once means: Ж is the bytes D0 96, which Windows-1251
    // reads as Р and an en dash. A byte 26 ends the deciding line early: in D0 96 1A C0 the C0,
    // invalid in UTF-8, comes after the 1A and no longer counts, so the text is UTF-8 and the C0
    // stays.
    const struct {
        const char* name;
        // Cases with a NUL give std::string an explicit length, as a plain literal would stop
        // there. 00 C0 FF becomes five bytes: the NUL and two letters of two bytes each.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8 first, an invalid byte later stays as it is", "Слой\r\n\xC0\xFF\r\n", "Слой\r\n\xC0\xFF\r\n"},
        {"Windows-1251 first, UTF-8 later is read as Windows-1251", windows_1251("Слой\r\n") + "Ж\r\n",
         "Слой\r\nР–\r\n"},
        {"ASCII lines before the deciding one", "1 2 3\r\n" + windows_1251("Слой"), "1 2 3\r\nСлой"},
        {"a UTF-8 character cut by the end of the text", "X \xD0", "X Р"},
        {"a byte 26 ends the deciding line", "\xD0\x96\x1A\xC0", "Ж\x1A\xC0"},
        {"a byte 26 before any byte above 127", "1 2 3\x1A\xC0\xFF", "1 2 3\x1A\xC0\xFF"},
        {"a UTF-8 byte order mark keeps invalid bytes", utf8_mark + "\xC0 1 2 3", "\xC0 1 2 3"},
        {"a UTF-16 byte order mark and nothing", little_endian_mark, ""},
        {"a cut UTF-8 byte order mark is Windows-1251", "\xEF\xBB", "п»"},
        {"the euro sign and the numero sign", "\x88\xB9", "€№"},
        {"a character beyond the first plane in UTF-16", little_endian_mark + le("𝑋=1"), "𝑋=1"},
        {"NUL in UTF-16", little_endian_mark + std::string("\0\0A\0", 4), std::string("\0A", 2)},
        {"NUL in Windows-1251", std::string("\0\xC0\xFF", 3), std::string("\0Ая", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = decode_text(c.bytes);
        EXPECT_EQ(c.text, decoded.text);
        EXPECT_FALSE(decoded.fault);
        // Fed one byte at a time, marks, surrogate pairs and UTF-8 sequences are split between
        // calls, so the decoder has to carry its state over.
        std::string piecewise;
        TextDecoder decoder;
        for (const char byte : c.bytes)
            decoder.decode(std::string_view(&byte, 1), piecewise);
        // finish() has to settle bytes that wait for a successor: D0 at the end could have begun a
        // UTF-8 letter, and EF BB a byte order mark. Only the end of the text makes them
        // Windows-1251.
        decoder.finish(piecewise);
        EXPECT_EQ(c.text, piecewise);
    }
    // A line of valid UTF-8 longer than the decision looks at is UTF-8.
    const std::string long_line = "1 2 3 Ж" + std::string(70 * 1024, 'a') + "\xC0";
    // The line is 8 bytes, then 71680 letters, then a C0 that is not valid UTF-8. If the whole
    // line decided, the text would be read as Windows-1251 and Ж would change; it has to come back
    // byte for byte.
    EXPECT_EQ(long_line, decode_text(long_line).text);
}

TEST(TextDecoding, UndecodableTextIsRefusedAtItsLine)
{
    const std::string vertex = testing::vertex_line("1", "2");
    const std::string arc = "  центр  X=1.5  Y=2  Z=0";
    const struct {
        const char* name;
        std::string bytes;
        std::size_t line;
        // The line up to the bad place without its leading blanks; the bytes of a lone surrogate
        // or of 0x98 are kept raw. In the second case the " 3" behind the surrogate is not shown.
        std::string shown;
        // Where the shown text begins in its line, counted from 1, not where the bad character
        // stands: two blanks before X give 3, while "1 2" followed by a surrogate gives 1.
        std::size_t column;
        std::string reason;
    } cases[] = {
        {"a UTF-16 text of an odd number of bytes", little_endian_mark + le(vertex + "\r\n  X") + "\x31", 2, "X", 3,
         "a UTF-16 text of an odd number of bytes: its last byte is no character"},
        {"a lone high surrogate", little_endian_mark + le(vertex + "\r\n1 2") + std::string("\x00\xD8", 2) + le(" 3"), 2,
         std::string("1 2\x00\xD8", 5), 1, "a UTF-16 surrogate without its pair: no character"},
        {"a lone low surrogate in UTF-16 BE", big_endian_mark + be(vertex + "\n\n") + std::string("\xDC\x00", 2), 3,
         std::string("\xDC\x00", 2), 1, "a UTF-16 surrogate without its pair: no character"},
        {"a high surrogate at the end", big_endian_mark + be(vertex + "\r") + std::string("\xD8\x00", 2), 2, std::string("\xD8\x00", 2),
         1, "a UTF-16 surrogate without its pair: no character"},
        {"after a CR alone, before the vertex the LF would end", little_endian_mark + le(vertex + "\r") + std::string("\x00\xDC", 2), 2,
         std::string("\x00\xDC", 2), 1, "a UTF-16 surrogate without its pair: no character"},
        {"the byte 0x98 in Windows-1251", windows_1251(vertex + "\r\nСлой ") + "\x98", 2, "Слой \x98", 1,
         "the byte 0x98, which is no character in Windows-1251"},
        {"before an arc's centre", little_endian_mark + le(vertex + "\r\n") + std::string("\x00\xD8", 2) + le("\r\n" + arc + "\r\n"), 2,
         std::string("\x00\xD8", 2), 1, "a UTF-16 surrogate without its pair: no character"},
        {"instead of a text without any vertex", little_endian_mark + le("Команда:\r\n") + std::string("\x00\xD8", 2), 2,
         std::string("\x00\xD8", 2), 1, "a UTF-16 surrogate without its pair: no character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = decode_text(c.bytes);
        // Ends the test on failure, because the next line dereferences the fault.
        ASSERT_TRUE(decoded.fault);
        const IoError error = decoded.fault->error();
        EXPECT_EQ(c.reason, error.detail());
        expect_decoded_engines(c.bytes, two_lists, [&](ListKind, const EngineOutcome& passes) {
            EXPECT_EQ("Invalid input", passes.error);
            EXPECT_EQ(c.line, passes.line);
            EXPECT_EQ(c.shown, passes.line_text);
            EXPECT_EQ(c.column, passes.column);
            // The refusal comes from decoding, so no row fault goes with it, and the list stays
            // empty even where a vertex line came first.
            EXPECT_EQ(RowFault::none, passes.fault);
            EXPECT_EQ("", passes.list);
        });
    }
}

TEST(TextDecoding, AnErrorBeforeTheUndecodableLineComesFirst)
{
    const std::string vertex = testing::vertex_line("1", "2");
    // In the first two cases the undecodable bytes are one line below the faulty row, so refusing
    // the text as a whole would name the wrong line. In the Ctrl+Z cases they are on the faulty
    // line itself, and the text after the Ctrl+Z is still what is reported.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t line;
        RowFault fault;
    } cases[] = {
        {"an arc's centre", little_endian_mark + le(vertex + "\r\n  центр  X=1.5  Y=2  Z=0\r\n") + std::string("\x00\xD8", 2), 2,
         RowFault::arc_centre},
        {"a row after a CR alone", little_endian_mark + le(vertex + "\r1 2\r") + std::string("\x00\xD8", 2), 2,
         RowFault::not_a_vertex_line},
        // The labelled line shows AutoCAD's output, which holds no row without labels.
        {"a labelled row after a line longer than the long-line limit",
         "1 " + std::string(107, '\0') + "2 3\r\n\r\nX=4 Y=\r15\x98\x01" + std::string(2, '\0') + "3 2\n \r\n", 1,
         RowFault::not_a_vertex_line},
        {"text after a UTF-16 Ctrl+Z, undecodable too", little_endian_mark + le(vertex + "\r\n\x1A ") + std::string("\x00\xD8", 2), 2,
         RowFault::text_after_end_of_file},
        {"text after a Windows-1251 Ctrl+Z", windows_1251(vertex + "\r\n\x1A Слой") + "\x98", 2,
         RowFault::text_after_end_of_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_decoded_engines(c.bytes, two_lists, [&](ListKind, const EngineOutcome& passes) {
            EXPECT_EQ("Invalid input", passes.error);
            EXPECT_EQ(c.line, passes.line);
            EXPECT_EQ(c.fault, passes.fault);
        });
    }
}

TEST(TextDecoding, AUtf16CtrlZEndsTheText)
{
    const std::string bytes = little_endian_mark + le(testing::vertex_line("1", "2") + "\r\n\x1A\r\n  ") + std::string("\x00\xD8", 2);
    // Behind the Ctrl+Z line the lone surrogate becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(testing::vertex_line("1", "2") + "\r\n\x1A\r\n  \xEF\xBF\xBD", decode_text(bytes).text);
    // The surrogate is left out here: blanks and line ends may follow a Ctrl+Z, while other text
    // is refused.
    expect_decoded_engines(little_endian_mark + le(testing::vertex_line("1", "2") + "\r\n\x1A\r\n  "), two_lists,
                           [&](ListKind, const EngineOutcome& passes) { EXPECT_EQ("", passes.error) << passes; });
}

}  // namespace
}  // namespace kelmora
