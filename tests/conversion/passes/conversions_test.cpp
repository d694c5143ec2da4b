// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/passes/pass_conversion.h"

#include "conversion/errors/io_error.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace kelmora {
namespace {

using testing::pane_of;
using testing::sample_mapcad_list;
using testing::sample_numbered_list;
using testing::sample_spreadsheet_list;
using testing::read_bytes;
using testing::vertex_line;

// What the MapCad and clipboard conversions leave in Vsp.txt: two empty lines, then two columns
// with three decimals, each made of two spaces and a number right-aligned in 12 places.
// 2252858.7749 stands here as 2252858.775.
constexpr const char* sample_rounded_list =
    "\r\n"
    "\r\n"
    "    580841.651   2252858.775\r\n"
    "    581058.699   2253078.334\r\n"
    "    581083.881   2253399.874\r\n"
    "    581145.039   2253731.012\r\n"
    "    581111.462   2254033.355\r\n"
    "    580929.190   2254200.124\r\n"
    "    580659.379   2254310.504\r\n"
    "    580338.005   2254258.913\r\n";

using Conversion = std::function<void(const PaneText&, PaneText&, ScratchFolder&)>;

// Binds the list kind and leaves the other arguments open, so that one loop or helper can run
// several kinds.
Conversion in_passes(ListKind kind)
{
    return [kind](const PaneText& source, PaneText& pane, ScratchFolder& folder) {
        convert_in_passes(kind, source, pane, folder);
    };
}

// Gives each test its own scratch folder inside a temporary one, so no test finds files left by
// another. Within one test the folder is shared by all its conversions, and several tests rely on
// that.
class ConversionTest : public ::testing::Test {
protected:
    std::string scratch(std::string_view name) { return folder.file(name); }

    // Runs a conversion that must stop with "Invalid input".
    void expect_invalid_input(const Conversion& convert, const PaneText& source, PaneText& pane)
    {
        // FAIL leaves this helper but not the calling test, so the checks on the pane after the
        // call still run. An exception that is not an IoError passes through and fails the test.
        try {
            convert(source, pane, folder);
            FAIL() << "the conversion completed";
        } catch (const IoError& error) {
            EXPECT_EQ(io_code::invalid_input, error.code());
            EXPECT_STREQ("Invalid input", error.what());
        }
    }

    // The order of these two members matters: folder is built from the path of base, and members
    // are destroyed in reverse, so the scratch folder goes while the temporary folder around it
    // still exists.
    testing::TempFolder base;
    ScratchFolder folder{base.path().string()};
};

TEST_F(ConversionTest, MapCadListOfTheSampleLines)
{
    // The pane starts with text that the finished list must replace, not follow.
    PaneText pane("ПРИМЕЧАНИЕ:\r\n");
    convert_in_passes(ListKind::mapcad, testing::sample_source(), pane, folder);
    EXPECT_EQ(sample_mapcad_list, pane.text());
    EXPECT_EQ(sample_rounded_list, read_bytes(scratch("Vsp.txt")));
    // On completion the working file AutoCAD.akt is gone while the rounded list in Vsp.txt stays.
    // The numbered and spreadsheet conversions leave neither their working file nor Vsp.txt.
    EXPECT_FALSE(testing::exists(scratch("AutoCAD.akt")));
}

TEST_F(ConversionTest, NumberedTextListOfTheSampleLines)
{
    PaneText pane("\r\n");
    convert_in_passes(ListKind::numbered_text, testing::sample_source(), pane, folder);
    EXPECT_EQ(sample_numbered_list, pane.text());
    EXPECT_FALSE(testing::exists(scratch("AutoCAD_Coords.txt")));
    EXPECT_FALSE(testing::exists(scratch("Vsp.txt")));
}

TEST_F(ConversionTest, SpreadsheetListOfTheSampleLines)
{
    PaneText pane("\r\n");
    convert_in_passes(ListKind::spreadsheet, testing::sample_source(), pane, folder);
    EXPECT_EQ(sample_spreadsheet_list, pane.text());
    EXPECT_FALSE(testing::exists(scratch("AutoCAD_Coords.csv")));
    EXPECT_FALSE(testing::exists(scratch("Vsp.txt")));
}

TEST_F(ConversionTest, TheClipboardTextIsTheListWithoutItsHeader)
{
    PaneText pane;
    convert_in_passes(ListKind::clipboard, testing::sample_source(), pane, folder);
    // The header is two lines of two spaces and a line end, 4 bytes each, so the rows start at
    // byte 8.
    EXPECT_EQ(std::string(sample_mapcad_list).substr(8), pane.text());
    EXPECT_EQ(sample_rounded_list, read_bytes(scratch("Vsp.txt")));
    EXPECT_FALSE(testing::exists(scratch("AutoCAD.akt")));
}

// The clipboard text is made through the MapCad passes: a conversion that
// stops leaves the same pane and scratch files as the MapCad list's, one that
// completes gives the list without its header lines.
TEST(ClipboardText, IsMadeAsTheMapCadListIs)
{
    PaneText trailing_words = testing::sample_source();
    trailing_words.add_line("Итого: 8");
    // The first source completes; the other three stop at different points, so both halves of the
    // rule are compared.
    const struct {
        const char* name;
        PaneText source;
    } cases[] = {
        {"the sample", testing::sample_source()},
        {"a trailing line of words", trailing_words},
        {"no vertex", PaneText("")},
        {"a short row", pane_of({vertex_line("1", "2"), "X=3 Y=4", vertex_line("5", "6")})},
    };
    // Runs one conversion and folds its outcome, pane and scratch files into one string, so that a
    // single comparison covers them all. Each run has a folder of its own; in a shared one, files
    // of the first run could pass for files of the second.
    const auto made = [](ListKind kind, const PaneText& source) {
        testing::TempFolder base;
        ScratchFolder folder(base.path().string());
        PaneText pane("an earlier list\r\n");
        std::string outcome = "completed";
        try {
            convert_in_passes(kind, source, pane, folder);
            if (kind == ListKind::mapcad) {
                pane.delete_line(0);
                pane.delete_line(0);
            }
        } catch (const IoError& error) {
            // The source line is part of the outcome, so both kinds must stop at the same line and
            // not merely with the same message.
            outcome = std::string(error.what()) + " at line " + std::to_string(error.source_line());
        }
        std::string report = outcome + " | " + pane.text();
        for (const std::string_view name : {scratch_name::mapcad, scratch_name::rounded_list}) {
            // A missing file reads "none", which keeps it apart from a file that exists but is
            // empty.
            const std::string path = folder.file(name);
            report += " | " + std::string(name) + ": " + (testing::exists(path) ? read_bytes(path) : "none");
        }
        return report;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(made(ListKind::mapcad, c.source), made(ListKind::clipboard, c.source));
    }
}

TEST_F(ConversionTest, RunningTwiceGivesTheSameLists)
{
    const PaneText source = testing::sample_source();
    // Both runs use the same folder, so the second must not be changed by what the first, or an
    // earlier kind in this loop, left there.
    for (const Conversion& convert : {in_passes(ListKind::mapcad), in_passes(ListKind::numbered_text),
                                      in_passes(ListKind::spreadsheet)}) {
        PaneText first;
        PaneText second;
        convert(source, first, folder);
        convert(source, second, folder);
        EXPECT_EQ(first.text(), second.text());
    }
}

TEST_F(ConversionTest, TheOtherConversionsRemoveTheRoundedListOfTheMapCadConversion)
{
    const PaneText source = testing::sample_source();
    PaneText pane;
    convert_in_passes(ListKind::mapcad, source, pane, folder);
    ASSERT_TRUE(testing::exists(scratch("Vsp.txt")));
    convert_in_passes(ListKind::numbered_text, source, pane, folder);
    EXPECT_FALSE(testing::exists(scratch("Vsp.txt")));
    // Makes Vsp.txt again; without this run the last check would hold even if the spreadsheet
    // conversion removed nothing.
    convert_in_passes(ListKind::mapcad, source, pane, folder);
    convert_in_passes(ListKind::spreadsheet, source, pane, folder);
    EXPECT_FALSE(testing::exists(scratch("Vsp.txt")));
}

TEST_F(ConversionTest, CarriesSignsZAndWideValuesThrough)
{
    // The second number of a vertex line becomes the first column. 12.9996 rounds to 13.000 at
    // three decimals, which the MapCad list writes as 13 without trailing zeros, and -3.250
    // likewise becomes -3.25. The word after the second vertex must not disturb its row.
    const PaneText source = pane_of({
        vertex_line("-12.5", "12.9996", "12.3456"),
        vertex_line("123456789.1", "-3.25", "-3.25") + "  м",
        vertex_line("1", "2", "3"),
    });
    PaneText mapcad;
    convert_in_passes(ListKind::mapcad, source, mapcad, folder);
    EXPECT_EQ("  \r\n  \r\n  13  -12.5\r\n  -3.25  123456789.1\r\n  2  1\r\n", mapcad.text());
    // A width is a minimum: 123456789.100 takes 13 places in a column of 12, so it is written
    // whole and shifts what follows on its line instead of being cut.
    EXPECT_EQ("\r\n\r\n        13.000       -12.500\r\n        -3.250  123456789.100\r\n         2.000         1.000\r\n",
              read_bytes(scratch("Vsp.txt")));

    PaneText text;
    convert_in_passes(ListKind::numbered_text, source, text, folder);
    // The first line is the number of vertices. Rows hold the vertex number in 8 places, two
    // coordinates in 12 and Z in 8, with two spaces between them; the spreadsheet list has the
    // same widths with " ; " between them.
    EXPECT_EQ("       3\r\n"
              "       1        13.000       -12.500    12.346\r\n"
              "       2        -3.250  123456789.100    -3.250\r\n"
              "       3         2.000         1.000     3.000\r\n",
              text.text());

    PaneText sheet;
    convert_in_passes(ListKind::spreadsheet, source, sheet, folder);
    EXPECT_EQ("       3\r\n"
              "       1 ;       13.000 ;      -12.500 ;   12.346\r\n"
              "       2 ;       -3.250 ; 123456789.100 ;   -3.250\r\n"
              "       3 ;        2.000 ;        1.000 ;    3.000\r\n",
              sheet.text());
}

TEST_F(ConversionTest, KeepsTheDigitsOfValuesJustBelowPowersOfTen)
{
    // Values are cut to 15 significant digits. 9999999999999990.12 starts with fifteen nines
    // followed by a zero, so it stays 9.99999999999999E15; rounding one digit earlier would carry
    // it up to 1E16. The fixed lists show zeros after the fifteenth digit, so the 12 inside the
    // second token is gone there.
    const struct {
        const char* token;
        const char* mapcad;
        const char* fixed;
    } cases[] = {
        {"9999999999999990.12", "9.99999999999999E15", "9999999999999990.000"},
        {"99999999999999901200000", "9.99999999999999E22", "99999999999999900000000.000"},
        {"999999999999999012000000000000000000", "9.99999999999999E35",
         "999999999999999000000000000000000000.000"},
        {"-9999999999999990.12", "-9.99999999999999E15", "-9999999999999990.000"},
    };
    for (const auto& [token, mapcad_text, fixed_text] : cases) {
        SCOPED_TRACE(token);
        // As the second number the token lands in the first column. The vertex has no Z of its own
        // here, and the lists show 0.000 for it.
        const PaneText source = pane_of({vertex_line("1", token)});
        const std::string fixed = fixed_text;

        PaneText mapcad;
        convert_in_passes(ListKind::mapcad, source, mapcad, folder);
        EXPECT_EQ(std::string("  \r\n  \r\n  ") + mapcad_text + "  1\r\n", mapcad.text());
        PaneText clipboard;
        convert_in_passes(ListKind::clipboard, source, clipboard, folder);
        EXPECT_EQ(std::string("  ") + mapcad_text + "  1\r\n", clipboard.text());

        PaneText text;
        convert_in_passes(ListKind::numbered_text, source, text, folder);
        EXPECT_EQ("       1\r\n       1  " + fixed + "         1.000     0.000\r\n", text.text());

        PaneText sheet;
        convert_in_passes(ListKind::spreadsheet, source, sheet, folder);
        EXPECT_EQ("       1\r\n       1 ; " + fixed + " ;        1.000 ;    0.000\r\n", sheet.text());
    }
}

TEST_F(ConversionTest, WordsAndEmptyLinesBetweenVertexLinesChangeNothing)
{
    PaneText plain;
    convert_in_passes(ListKind::numbered_text, pane_of({vertex_line("1", "2"), vertex_line("3", "4")}), plain, folder);
    PaneText with_words;
    // None of the added lines holds a digit. A line with a number in it would count as a short row
    // and stop the conversion.
    convert_in_passes(ListKind::numbered_text, pane_of({"Команда: СПИСОК", vertex_line("1", "2"), "", "   ", "Разомкнутая",
                                      vertex_line("3", "4")}),
                             with_words, folder);
    EXPECT_EQ(plain.text(), with_words.text());
}

// No list can be saved without a vertex: an empty list would replace a good one.
TEST_F(ConversionTest, ASourceWithoutAVertexStopsEveryList)
{
    // The last source has digits, but "2a3" must not pass for the numbers 2 and 3: the fault is
    // still that there is no vertex, not a short row.
    for (const PaneText& source : {PaneText(""), PaneText("\r\n\r\n"), pane_of({"Команда: _list", "Метка = 2a3"})}) {
        SCOPED_TRACE(source.text());
        PaneText mapcad("ПРИМЕЧАНИЕ:\r\n");
        expect_invalid_input(in_passes(ListKind::mapcad), source, mapcad);
        // A stopped MapCad conversion has already replaced the pane's text and left two bare line
        // ends. The two spaces on each header line appear in completed lists.
        EXPECT_EQ("\r\n\r\n", mapcad.text());
        for (const Conversion& convert : {in_passes(ListKind::numbered_text), in_passes(ListKind::spreadsheet)}) {
            PaneText pane("old");
            // Written out instead of using the helper because the kind of fault is checked too.
            // ADD_FAILURE does not return, so the pane is still checked after a conversion that
            // wrongly completes.
            try {
                convert(source, pane, folder);
                ADD_FAILURE() << "the conversion completed";
            } catch (const IoError& error) {
                EXPECT_EQ(RowFault::no_vertex, error.row_fault());
                EXPECT_EQ(0u, error.source_line());
            }
            EXPECT_EQ("", pane.text());
        }
    }
}

TEST_F(ConversionTest, ASourceOfWordsOnlyStopsWithInvalidInput)
{
    const PaneText words = pane_of({"Итого: всего", "Конец списка"});
    PaneText mapcad("ПРИМЕЧАНИЕ:\r\n");
    expect_invalid_input(in_passes(ListKind::mapcad), words, mapcad);
    EXPECT_EQ("\r\n\r\n", mapcad.text());
    EXPECT_EQ("", read_bytes(scratch("AutoCAD.akt")));

    for (const Conversion& convert : {in_passes(ListKind::numbered_text), in_passes(ListKind::spreadsheet)}) {
        PaneText pane("old");
        expect_invalid_input(convert, words, pane);
        EXPECT_EQ("", pane.text());
    }
}

TEST_F(ConversionTest, ATrailingLineWithOneNumberStopsAfterTheLastVertex)
{
    PaneText source = testing::sample_source();
    source.add_line("Итого: 8");
    PaneText mapcad;
    expect_invalid_input(in_passes(ListKind::mapcad), source, mapcad);
    EXPECT_TRUE(mapcad.text().starts_with("\r\n\r\n  580841.6513  2252858.7749\r\n"));
    // Two header lines and the eight sample vertices: the rows before the bad line are all kept.
    EXPECT_EQ(10u, mapcad.line_count());
    EXPECT_TRUE(testing::exists(scratch("AutoCAD.akt")));

    PaneText text;
    expect_invalid_input(in_passes(ListKind::numbered_text), source, text);
    // Eight rows and no count line, with coordinates still unrounded: the pane holds the rows of
    // an unfinished list, not a shortened final one. The working file also stays after a stop,
    // though a completed conversion removes it.
    EXPECT_EQ(8u, text.line_count());
    EXPECT_TRUE(text.text().starts_with("1            580841.6513  2252858.7749  0\r\n"));
    EXPECT_TRUE(testing::exists(scratch("AutoCAD_Coords.txt")));
}

TEST_F(ConversionTest, MalformedTokensStopWithInvalidInput)
{
    // The first three lines offer a token for each of X, Y and Z, so it is the form of one token,
    // such as "1-2", that has to stop them and not a missing number.
    for (const char* line : {"X=- Y=1 Z=2", "X=1-2 Y=3 Z=4", "X=1.5.5 Y=2.5 Z=3", "Площадь: 12.5.3"}) {
        SCOPED_TRACE(line);
        PaneText pane;
        expect_invalid_input(in_passes(ListKind::mapcad), pane_of({line}), pane);
        EXPECT_EQ("\r\n\r\n", pane.text());
    }
}

// Numbers of one vertex must stand on one line: a vertex line without Z, or a
// stray number on a copied line, would otherwise take the next line's numbers
// and lose a vertex without a word.
TEST_F(ConversionTest, AShortRowStopsInsteadOfLosingAVertex)
{
    // Read without regard to lines, the six numbers of the first case would make two whole
    // vertices, (1, 2, 3) and (4, 5, 6), out of three points, and nothing would look wrong. The
    // stray 125.5 would in the same way take the two numbers that follow it.
    const struct {
        const char* name;
        PaneText source;
    } cases[] = {
        {"X and Y only", pane_of({"X=1 Y=2", "X=3 Y=4", "X=5 Y=6"})},
        {"X and Y only on the last line", pane_of({vertex_line("1", "2"), "X=3 Y=4"})},
        {"a stray number", pane_of({vertex_line("1", "2"), "Итого: 125.5", vertex_line("3", "4")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Conversion& convert : {in_passes(ListKind::mapcad), in_passes(ListKind::numbered_text),
                                          in_passes(ListKind::spreadsheet)}) {
            PaneText pane;
            expect_invalid_input(convert, c.source, pane);
        }
    }
    PaneText mapcad("kept");
    expect_invalid_input(in_passes(ListKind::mapcad), pane_of({vertex_line("1", "2"), "X=3 Y=4", vertex_line("5", "6")}),
                         mapcad);
    // The row before the short one is kept, and the good vertex after it is not reached.
    EXPECT_EQ("\r\n\r\n  2  1\r\n", mapcad.text());
}

// A line whose numbers the filter would change stops the conversion; the pane
// keeps the rows made before it, as for a short row.
TEST_F(ConversionTest, ALineOfChangedNumbersLeavesThePaneWithTheRowsBeforeIt)
{
    const std::string vertex = vertex_line("2252858.7749", "580841.6513");
    // The middle line writes its coordinates with exponents. The same vertex stands before and
    // after it, so a conversion that skipped the line and went on would show two rows instead of
    // one.
    const PaneText source(vertex + "\r\n" + vertex_line("2.2529E+06", "5.8084E+05") + "\r\n" + vertex + "\r\n");
    PaneText mapcad;
    expect_invalid_input(in_passes(ListKind::mapcad), source, mapcad);
    EXPECT_EQ("\r\n\r\n  580841.6513  2252858.7749\r\n", mapcad.text());
    PaneText numbered;
    expect_invalid_input(in_passes(ListKind::numbered_text), source, numbered);
    EXPECT_EQ("1            580841.6513  2252858.7749  0\r\n", numbered.text());
}

std::size_t open_descriptors()
{
    // Counts the entries of Linux's /proc/self/fd. The descriptor that reads the directory is
    // counted too, but equally in both calls, so comparing two counts is sound.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(ConversionTest, AStoppedConversionLeavesNoFileOpen)
{
    scratch("AutoCAD.akt");  // the private folder with its lock, held open while the folder exists
    // Must follow the call above: the lock's descriptor is then in both counts. Taken earlier, the
    // count would differ by that lock even if the conversions closed all their files.
    const std::size_t before = open_descriptors();
    PaneText source = testing::sample_source();
    source.add_line("Итого: 8");
    for (const Conversion& convert : {in_passes(ListKind::mapcad), in_passes(ListKind::numbered_text),
                                      in_passes(ListKind::spreadsheet)}) {
        PaneText pane;
        expect_invalid_input(convert, source, pane);
    }
    EXPECT_EQ(before, open_descriptors());
    // After three stops the same folder still has to give the full sample list, with nothing of
    // the stopped runs in it.
    PaneText pane;
    convert_in_passes(ListKind::mapcad, testing::sample_source(), pane, folder);
    EXPECT_EQ(sample_mapcad_list, pane.text());
}

TEST_F(ConversionTest, AFolderThatCannotBeMadeStopsAtTheFirstStep)
{
    // Built outside the try block: constructing a ScratchFolder on a path that cannot be made must
    // not throw, and the error is expected from the conversion, at its first file.
    ScratchFolder unusable("/nonexistent/kelmora");
    PaneText pane("note");
    try {
        convert_in_passes(ListKind::mapcad, testing::sample_source(), pane, unusable);
        FAIL();
    } catch (const PaneFileError& error) {
        EXPECT_STREQ("Unable to create file \"AutoCAD.akt\"", error.what());
    }
    // The file is created before the pane is touched, so this failure keeps the user's text,
    // unlike a stop on invalid input.
    EXPECT_EQ("note", pane.text());
}

TEST(ConversionUserFiles, FilesOfTheScratchNamesInTheCurrentFolderAreNeverTouched)
{
    testing::TempFolder work;
    const std::vector<std::string> names = {"AutoCAD.akt", "AutoCAD_Coords.txt", "AutoCAD_Coords.csv", "Vsp.txt"};
    for (const auto& name : names)
        testing::write_bytes(work.file(name), "the user's own " + name);
    const auto previous = std::filesystem::current_path();
    // Makes the folder with the user's files the current one, so that a scratch file opened by its
    // bare name would overwrite one of them and be caught below.
    std::filesystem::current_path(work.path());
    {
        // Built without a path, so it chooses its own place. The block ends its life while the
        // user's folder is still current, so its clean-up is covered by the comparison as well.
        ScratchFolder scratch;
        PaneText pane;
        convert_in_passes(ListKind::mapcad, testing::sample_source(), pane, scratch);
        convert_in_passes(ListKind::numbered_text, testing::sample_source(), pane, scratch);
        convert_in_passes(ListKind::spreadsheet, testing::sample_source(), pane, scratch);
        EXPECT_NE(std::filesystem::path(scratch.folder()).parent_path(), work.path());
    }
    // The current folder belongs to the whole process; later tests would otherwise run in a
    // temporary folder that is gone.
    std::filesystem::current_path(previous);
    for (const auto& name : names)
        EXPECT_EQ("the user's own " + name, read_bytes(work.file(name)));
}

}  // namespace
}  // namespace kelmora
