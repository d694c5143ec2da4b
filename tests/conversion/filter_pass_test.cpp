// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter_pass.h"

#include "io_error.h"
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
    // The qualified name selects the function with four parameters, not this wrapper.
    kelmora::run_filter_pass(source, scratch_path, target, origins);
}

TEST(FilterPass, ReducesTheSampleLinesToTheirNumbers)
{
    TempFolder folder;
    const std::string scratch = folder.file("AutoCAD.akt");
    const PaneText source = testing::sample_source();
    // Starts with a note that is absent from the expected text: the pass replaces the target and
    // does not append to it.
    PaneText target("ПРИМЕЧАНИЕ:\r\n");
    run_filter_pass(source, scratch, target);

    PaneText expected;
    for (const auto& [x, y] : testing::sample_vertices)
        expected.add_line(std::string(13, ' ') + x + "  " + y + "     0.0000");
    EXPECT_EQ(expected.text(), target.text());
    EXPECT_EQ(8u, target.line_count());
    // The scratch file holds the source as it was, byte for byte, not the filtered lines.
    EXPECT_EQ(source.text(), testing::read_bytes(scratch));
}

TEST(FilterPass, KeepsOnlySpacesMinusSignsPointsAndDigits)
{
    // A dropped character leaves no blank behind, so its neighbours join: "1,5" becomes 15,
    // "1.5E+03" becomes 1.503, and a tab between 1.5 and 2.5 gives 1.52.5. An unknown word such as
    // "Итого:" still leaves an empty line, whereas AutoCAD's own words and headers take their
    // whole line away, numbers included.
    const struct {
        const char* name;
        PaneText source;
        const char* target;
    } cases[] = {
        {"empty source", PaneText(""), ""},
        {"empty lines only", PaneText("\r\n\r\n\n"), ""},
        {"words only give an empty line", pane_of({"Итого:"}), "\r\n"},
        {"AutoCAD's words and headers give no line",
         pane_of({"Команда: _list", "  LWPOLYLINE  Слой: \"0\"", "     площадь   43243.6023"}), ""},
        {"a refused line gives no line either", pane_of({"  центр  X=1.5  Y=2  Z=0", "1 2 3"}), "1 2 3\r\n"},
        {"spaces stay", pane_of({"   "}), "   \r\n"},
        {"tab between numbers", pane_of({"X=1.5\tY=2.5"}), "1.52.5\r\n"},
        {"decimal comma", pane_of({"1,5"}), "15\r\n"},
        {"exponent", pane_of({"1.5E+03"}), "1.503\r\n"},
        {"LF line ends", PaneText("a 1\nb 2\n"), " 1\r\n 2\r\n"},
        {"CR line ends", PaneText("a 1\rb 2"), " 1\r\n 2\r\n"},
        {"end-of-file character", PaneText("X=1 2\x1A 3\r\n4 5 6\r\n"), "1 2\r\n"},
        {"every byte value", PaneText([] {
             // Bytes 10, 13 and 26 are left out because they end a line or the text. The rest come
             // in ascending order, hence blank, minus, point and digits in the result.
             std::string all;
             for (int byte = 1; byte < 256; ++byte)
                 if (byte != 10 && byte != 13 && byte != 26)
                     all += static_cast<char>(byte);
             return all;
         }()),
         " -.0123456789\r\n"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Old text has to disappear even when the pass yields nothing.
        PaneText target("old");
        run_filter_pass(c.source, folder.file("AutoCAD_Coords.txt"), target);
        EXPECT_EQ(c.target, target.text());
    }
}

TEST(FilterPass, StopsBeforeTouchingTheTargetWhenTheScratchFileCannotBeWritten)
{
    TempFolder folder;
    PaneText target("note\r\n");
    // The folder "gone" is not created, so writing the scratch file fails; the target must not
    // have been changed by then.
    EXPECT_THROW(run_filter_pass(testing::sample_source(), folder.file("gone/AutoCAD.akt"), target), PaneFileError);
    EXPECT_EQ("note\r\n", target.text());
}

}  // namespace
}  // namespace kelmora
