// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace kelmora::cli {
namespace {

TEST(CommandLine, ReadsTheKindInputAndOutput)
{
    // std::nullopt is expected both for a name left out and for "-". After "--" a word with a dash
    // is a name, so "-in" is the input. The option may stand before or after the kind.
    const struct {
        std::vector<std::string> arguments;
        ListKind kind;
        std::optional<std::string> input;
        std::optional<std::string> output;
    } cases[] = {
        {{"akt"}, ListKind::mapcad, std::nullopt, std::nullopt},
        {{"txt", "in.txt"}, ListKind::numbered_text, "in.txt", std::nullopt},
        {{"csv", "in.txt", "-o", "out.csv"}, ListKind::spreadsheet, "in.txt", "out.csv"},
        {{"-o", "out.txt", "clip", "-"}, ListKind::clipboard, std::nullopt, "out.txt"},
        {{"--output", "o", "akt", "--", "-in"}, ListKind::mapcad, "-in", "o"},
        {{"akt", "-o", "-"}, ListKind::mapcad, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ParseResult parsed = parse_arguments(c.arguments);
        // ASSERT, not EXPECT: it leaves the test before the lines below read an empty request, and
        // prints the parser's error.
        ASSERT_TRUE(parsed.request.has_value()) << parsed.error;
        EXPECT_EQ(Request::Action::convert, parsed.request->action);
        EXPECT_EQ(c.kind, parsed.request->kind);
        EXPECT_EQ(c.input, parsed.request->input);
        EXPECT_EQ(c.output, parsed.request->output);
    }
}

// An output that ends with a separator or names a folder takes one list per
// polyline; the clipboard text is no file's, and takes no folder.
TEST(CommandLine, TellsAnOutputFolder)
{
    // Stands in for the look at the disk, so the test needs no real folder. Only "parcels" counts
    // as one; "out/" must therefore be recognised by its separator alone.
    const auto names_folder = [](const std::string& path) { return path == "parcels"; };
    // The last argument decides: "parcels.csv" is neither known as a folder nor ends with a
    // separator, and "-" or no output at all is no folder either.
    const struct {
        std::vector<std::string> arguments;
        bool folder;
    } cases[] = {
        {{"akt", "in.log", "-o", "out/"}, true},
        {{"txt", "in.log", "-o", "parcels"}, true},
        {{"csv", "in.log", "-o", "parcels.csv"}, false},
        {{"akt", "in.log", "-o", "-"}, false},
        {{"akt", "in.log"}, false},
        {{"clip", "in.log", "-o", "out.txt"}, false},
    };
    for (const auto& c : cases) {
        const ParseResult parsed = parse_arguments(c.arguments, names_folder);
        ASSERT_TRUE(parsed.request.has_value()) << parsed.error;
        // All cases share this line, so the last argument is printed to tell which one failed.
        EXPECT_EQ(c.folder, parsed.request->output_is_folder) << c.arguments.back();
    }
    // Both ways to name a folder must be refused for clip: the separator at the end and the answer
    // of names_folder.
    for (const std::string output : {"out/", "parcels"}) {
        const ParseResult parsed = parse_arguments({"clip", "in.log", "-o", output}, names_folder);
        EXPECT_FALSE(parsed.request.has_value());
        EXPECT_EQ("clip makes one text for the clipboard; a folder takes akt, txt or csv lists", parsed.error);
    }
}

TEST(CommandLine, AnswersHelpAndVersionFirst)
{
    // Help wins even after a valid kind, and the two cases below give no kind at all, which would
    // be an error without these options.
    EXPECT_EQ(Request::Action::help, parse_arguments({"akt", "--help"}).request->action);
    EXPECT_EQ(Request::Action::help, parse_arguments({"-h"}).request->action);
    EXPECT_EQ(Request::Action::version, parse_arguments({"--version"}).request->action);
}

TEST(CommandLine, RejectsBadArguments)
{
    // In order: no kind, an unknown kind, a second input, an output option without its name, an
    // unknown option, the output given twice, and an empty output name.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"pdf"}, {"akt", "a", "b"}, {"akt", "-o"}, {"akt", "-x"}, {"akt", "-o", "a", "-o", "b"}, {"akt", "-o", ""},
    };
    for (const auto& arguments : cases) {
        const ParseResult parsed = parse_arguments(arguments);
        EXPECT_FALSE(parsed.request.has_value());
        // Any message will do here; the exact words for the first two cases are checked in
        // UsageNamesEachKindOfList.
        EXPECT_FALSE(parsed.error.empty());
    }
}

// The kinds' words and meanings come from the list table; the text as a
// user reads it stays this.
TEST(CommandLine, UsageNamesEachKindOfList)
{
    // Compares only the beginning, down to the blank line after the kinds; what follows may change
    // without failing this test.
    EXPECT_TRUE(usage_text().starts_with("Usage: kelmora-convert akt|txt|csv|clip [INPUT] [-o OUTPUT]\n"
                                         "\n"
                                         "Converts the vertex lines of AutoCAD's LIST command into a coordinate list.\n"
                                         "  akt   the MapCad list\n"
                                         "  txt   the numbered text list\n"
                                         "  csv   the \" ; \"-separated list for spreadsheets\n"
                                         "  clip  the MapCad list without its two header lines, as the clipboard export gives it\n"
                                         "\n"));
    // Both errors list the kinds in the same order as the usage text, so a new kind of list
    // changes all three expectations.
    EXPECT_EQ(parse_arguments({"pdf"}).error, "unknown kind of list \"pdf\" (akt, txt, csv or clip)");
    EXPECT_EQ(parse_arguments({}).error, "the kind of list is missing (akt, txt, csv or clip)");
}

}  // namespace
}  // namespace kelmora::cli
