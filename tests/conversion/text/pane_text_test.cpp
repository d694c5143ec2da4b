// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/pane_text.h"

#include "conversion/errors/io_error.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "windows_files.h"
#else
#include <unistd.h>
#endif

namespace kelmora {
namespace {

using testing::TempFolder;
using testing::read_bytes;
using testing::write_bytes;

// A CR LF pair ends one line, as does a lone CR or LF. Text after the last line end counts as a
// line only if it is not empty, so "a\r\nb" and "a\r\nb\r\n" both give 2.
TEST(PaneLines, CountsLinesByTheirEnds)
{
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"\r\n", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 2}, {"a\nb\rc", 3}, {"\r\n\r\n", 2},
    };
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(count, PaneText(text).line_count());
    }
}

TEST(PaneLines, AddsALineEndInFrontOnlyWhenNeeded)
{
    PaneText pane;
    pane.add_line("a");
    EXPECT_EQ("a\r\n", pane.text());
    pane.add_line("");
    EXPECT_EQ("a\r\n\r\n", pane.text());
    PaneText unterminated("x");
    unterminated.add_line("y");
    EXPECT_EQ("x\r\ny\r\n", unterminated.text());
}

TEST(PaneLines, DeletesALineWithItsLineEnd)
{
    const struct {
        const char* text;
        std::size_t index;
        const char* after;
    } cases[] = {
        {"  \r\n  \r\n1 2\r\n", 0, "  \r\n1 2\r\n"},
        {"a\r\nb\r\nc\r\n", 1, "a\r\nc\r\n"},
        {"a\r\nb", 1, "a\r\n"},
        {"a\r\nb\r\n", 2, "a\r\nb\r\n"},
        {"", 0, ""},
        {"a\nb\rc", 1, "a\nc"},
    };
    for (const auto& [text, index, after] : cases) {
        SCOPED_TRACE(text);
        PaneText pane(text);
        pane.delete_line(index);
        EXPECT_EQ(after, pane.text());
    }
}

TEST(PaneFiles, WritesTheTextByteForByte)
{
    TempFolder folder;
    const std::string path = folder.file("pane.txt");
    // The path is reused, and the last text has 4 bytes after one of 15, so a write that did not
    // truncate would leave a tail. Lone CR and LF must come out unconverted.
    for (const char* text : {"", "a\r\nb", "в точке\r\n", "x\ny\r"}) {
        write_pane_to_file(PaneText(text), path);
        EXPECT_EQ(text, read_bytes(path));
    }
}

TEST(PaneFiles, LoadsEveryLineEndAsCrLf)
{
    TempFolder folder;
    const std::string path = folder.file("in.txt");
    // LF followed by CR is two line ends, not one pair, and "\r\r\n" is a lone CR and then a pair,
    // so each becomes two CR LF.
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"a\nb\n", "a\r\nb\r\n"}, {"a\rb\r", "a\r\nb\r\n"}, {"a\r\nb", "a\r\nb"}, {"a\n\rb", "a\r\n\r\nb"},
        {"Y=1\r\r\n", "Y=1\r\n\r\n"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        write_bytes(path, bytes);
        // The old text must be replaced even when the file is empty.
        PaneText pane("old");
        load_pane_from_file(pane, path);
        EXPECT_EQ(text, pane.text());
    }
}

TEST(PaneFiles, ReportsFilesThatCannotBeCreatedOrOpened)
{
    TempFolder folder;
    const std::string missing_folder = folder.file("none/pane.txt");
    try {
        write_pane_to_file(PaneText("a"), missing_folder);
        // FAIL returns from the test, so a missing exception also ends the checks below.
        FAIL();
    } catch (const PaneFileError& error) {
        EXPECT_EQ("Unable to create file \"" + missing_folder + "\"", error.what());
    }
    PaneText pane("kept");
    const std::string missing = folder.file("missing.txt");
    try {
        load_pane_from_file(pane, missing);
        FAIL();
    } catch (const PaneFileError& error) {
        EXPECT_EQ("Unable to open file \"" + missing + "\"", error.what());
    }
    // A failed load must leave the pane's text alone.
    EXPECT_EQ("kept", pane.text());
    EXPECT_THROW(load_pane_from_file(pane, folder.path().string()), PaneFileError);
    EXPECT_THROW(write_pane_to_file(pane, folder.path().string()), PaneFileError);
}

TEST(PaneFiles, LeavesAReadOnlyFileAsItWas)
{
    TempFolder folder;
#ifdef _WIN32
    if (!testing::read_only_is_enforced(folder.text()))
        GTEST_SKIP() << "this user may write read-only files (wine run by root)";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
#endif
    const std::string path = folder.file("ro.txt");
    write_bytes(path, "old");
    // This must come after write_bytes, which needs the file writable. The call replaces all
    // permission bits.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_THROW(write_pane_to_file(PaneText("new"), path), PaneFileError);
    // The old bytes show that the refused write did not truncate the file first.
    EXPECT_EQ("old", read_bytes(path));
}

}  // namespace
}  // namespace kelmora
