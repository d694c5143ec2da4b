// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert run as a user runs it: files, pipes and exit statuses.

#include "encoded_texts.h"
#include "piped_program.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace kelmora {
namespace {

using testing::read_bytes;
using testing::write_bytes;

// Runs the built kelmora-convert binary on small drawing listings and compares its exit status,
// standard output, standard error and written files byte for byte with what is expected. A fixture
// gives each test its own temporary folder; its helpers start the program through a shell with
// redirected files, or with an input pipe that the test feeds and closes itself. Expected lists
// are spelled out in a few places, and elsewhere come from a second run on the same polyline
// alone. Many tests repeat their cases with and without --passes, since both engines must give the
// same bytes and messages. The line numbers in expected errors follow from the number of lines the
// source builders put out, so changing a builder shifts them.
struct Outcome {
    // The exit code, or -1 when what std::system started did not end by exiting, so that such an
    // end never equals an expected code.
    int status;
    std::string out;
    std::string err;
};

// Several runs within one test share the folder and overwrite the same captured stdin, stdout and
// stderr files, so a result has to be read back before the next run starts, which the helpers do
// by returning the contents.
class ConvertCommand : public ::testing::Test {
protected:
    // Runs kelmora-convert with a shell command line of arguments.
    Outcome run(const std::string& arguments, const std::string& input = {})
    {
        const std::string in = folder.file("stdin"), out = folder.file("stdout"), err = folder.file("stderr");
        // Standard input is a file even when the test gives no input: a run that reads it meets
        // end of file at once instead of waiting on the terminal.
        write_bytes(in, input);
        // KELMORA_CONVERT_PATH has to be a string literal, as it is joined to the literals around
        // it. The paths added here are in single quotes and so must hold none themselves, while
        // the arguments go in bare: a test quotes its own paths, and the shell splits the rest.
        const std::string command = std::string("TMPDIR='") + folder.path().string() + "/tmp' '" KELMORA_CONVERT_PATH
                                    "' " + arguments + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
        // std::system gives back a wait status, not the exit code. It returns after the command
        // has ended, so the output files are complete when they are read below.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
    }

    // The same with standard output sent where `output` says, such as
    // ">/dev/full" or "| cat >file"; the status is that of the last command.
    Outcome run_into(const std::string& arguments, const std::string& output)
    {
        const std::string in = folder.file("stdin"), err = folder.file("stderr");
        write_bytes(in, "");
        // The caller's text comes last and unquoted, so that the shell sees its redirection or
        // pipe. The redirection of standard error stands before it and therefore belongs to
        // kelmora-convert, not to a command behind the pipe.
        const std::string command = std::string("TMPDIR='") + folder.path().string() + "/tmp' '" KELMORA_CONVERT_PATH
                                    "' " + arguments + " <'" + in + "' 2>'" + err + "' " + output;
        const int raw = std::system(command.c_str());
        // The output went where the caller sent it, so the out member stays empty here and the
        // test reads the target itself.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", read_bytes(err)};
    }

    // Runs kelmora-convert with a pipe kept open as its standard input.
    testing::PipedProgram piped(const std::vector<std::string>& arguments)
    {
        // The braced list builds the result directly in the caller's variable, with no copy or
        // move of the running program's handle.
        return {KELMORA_CONVERT_PATH, arguments, folder.path().string() + "/tmp", folder.file("stdout"),
                folder.file("stderr")};
    }

    // The tmp folder must exist before the first run, as TMPDIR points to it in all three helpers.
    // It is kept apart from the sources and outputs so that TearDown can demand that it be empty.
    void SetUp() override
    {
        std::filesystem::create_directory(folder.path() / "tmp");
        write_bytes(folder.file("sample.txt"), testing::sample_source().text());
    }

    void TearDown() override
    {
        // every run removes its private scratch folder
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "tmp"));
    }

    testing::TempFolder folder;
};

// Each kind is converted twice: from a named file into a named file, where standard output must
// stay empty, and from standard input to standard output, which must give the same bytes.
TEST_F(ConvertCommand, WritesTheListsOfTheSampleLines)
{
    const struct {
        const char* kind;
        const char* first_lines;
        // The size is header bytes plus rows. The akt header is two lines of two spaces and CRLF,
        // 8 bytes; seven rows take 27 bytes and one takes 26, which makes 223, and clip is the
        // same without the header, 215. In txt and csv a count line of 10 bytes comes before eight
        // rows of fixed width, 48 or 51 bytes, which makes 394 and 418.
        std::size_t size;
    } cases[] = {
        {"akt", "  \r\n  \r\n  580841.651  2252858.775\r\n", 8 + 7 * 27 + 26},
        {"clip", "  580841.651  2252858.775\r\n  581058.699", 7 * 27 + 26},
        {"txt", "       8\r\n       1    580841.651   2252858.775     0.000\r\n", 10 + 8 * 48},
        {"csv", "       8\r\n       1 ;   580841.651 ;  2252858.775 ;    0.000\r\n", 10 + 8 * 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string output = folder.file(std::string("list.") + c.kind);
        const Outcome outcome = run(std::string(c.kind) + " '" + folder.file("sample.txt") + "' -o '" + output + "'");
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ("", outcome.out);
        const std::string bytes = read_bytes(output);
        EXPECT_TRUE(bytes.starts_with(c.first_lines)) << bytes;
        EXPECT_EQ(c.size, bytes.size());
        // the same bytes through a pipe
        EXPECT_EQ(bytes, run(c.kind, testing::sample_source().text()).out);
    }
}

TEST_F(ConvertCommand, AnErrorWritesNothingAndLeavesAnExistingFileAlone)
{
    const std::string output = folder.file("list.akt");
    // The source holds nothing but the command's echo, so there is no list to write, and the
    // output file, which did not exist before, must not appear even empty.
    Outcome outcome = run("akt -o '" + output + "'", "Команда: _list\r\n");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("kelmora-convert: Invalid input: the text holds no vertex\n", outcome.err);
    EXPECT_FALSE(testing::exists(output));

    // Now the output exists, and its old contents must survive a source that is refused.
    write_bytes(output, "the user's list");
    outcome = run("txt -o '" + output + "'", "X=1 Y=2\r\nX=3 Y=4\r\n");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("the user's list", read_bytes(output));
    // The prefix ends in a dot, so the user's own list.akt does not match it, while a file named
    // after the output with a further suffix does.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("list.akt.")) << "temporary left: " << entry.path();

    outcome = run("csv '" + folder.file("missing.txt") + "'");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("kelmora-convert: Unable to open file \"" + folder.file("missing.txt") + "\": No such file or directory\n",
              outcome.err);
}

TEST_F(ConvertCommand, StreamingAndPassesGiveTheSameListsAndErrors)
{
    // Makes a line of 302 characters, of which the message echoes the first 80: the \"7 \" and 78
    // letters. A column appears in these messages when the echoed text does not start at the
    // line's first column, as in \" 4 5\", where it is column 2.
    const std::string words(300, 'w');
    const struct {
        const char* name;
        std::string source;
        // For txt and csv the text is not compared with this one; there the two engines are held
        // against each other.
        std::string mapcad_error;  // what standard error says for akt and clip
    } cases[] = {
        {"sample", testing::sample_source().text(), ""},
        {"blank lines only", "\r\n\r\n", "kelmora-convert: Invalid input: the text holds no vertex\n"},
        {"a short row", "1 2 3\r\n\r\n 4 5\r\n",
         "kelmora-convert: Invalid input: fewer than three numbers\nline 3, column 2: 4 5\n"},
        {"a long line", "1 2 3\n7 " + words + "\n",
         "kelmora-convert: Invalid input: fewer than three numbers\nline 2: 7 " + words.substr(0, 78) + "\n"},
        {"an arc's centre", testing::vertex_line("1", "2") + "\r\n  центр  X=1.5  Y=2  Z=0\r\n",
         "kelmora-convert: Invalid input: an arc's centre, not a vertex (arcs are not listed)\n"
         "line 2, column 3: центр  X=1.5  Y=2  Z=0\n"},
        {"a second object", testing::vertex_line("1", "2") + "\r\nLWPOLYLINE  Layer: \"0\"\r\n",
         "kelmora-convert: Invalid input: a second object: LIST one polyline at a time\n"
         "line 2: LWPOLYLINE  Layer: \"0\"\n"},
        {"another object", testing::vertex_line("1", "2") + "\r\n  MTEXT  Layer: \"0\"\r\n",
         "kelmora-convert: Invalid input: an MTEXT, not a polyline\nline 2, column 3: MTEXT  Layer: \"0\"\n"},
    };
    for (const auto& c : cases) {
        write_bytes(folder.file("source.txt"), c.source);
        const std::string source = " '" + folder.file("source.txt") + "'";
        const std::string output = folder.file("list");
        for (const std::string kind : {"akt", "txt", "csv", "clip"}) {
            SCOPED_TRACE(std::string(c.name) + " " + kind);
            // The same source goes through both engines, and status, output and message must
            // agree, for refused sources as well as for good ones.
            const Outcome passes = run("--passes " + kind + source);
            const Outcome streamed = run(kind + source);
            EXPECT_EQ(passes.status, streamed.status);
            EXPECT_EQ(passes.out, streamed.out);
            EXPECT_EQ(passes.err, streamed.err);
            if (kind == "akt" || kind == "clip") {
                EXPECT_EQ(c.mapcad_error, streamed.err);
            }

            EXPECT_EQ(streamed.status, run(kind + source + " -o '" + output + "'").status);
            // A missing file is read as empty text, so one comparison serves both results: after
            // success the file holds what standard output got, and after an error there is no list
            // in it.
            EXPECT_EQ(streamed.status == 0 ? streamed.out : "", testing::exists(output) ? read_bytes(output) : "");
            // Without this the next kind would find the previous list and the check above would
            // read stale bytes. Removing a file that is not there is no error.
            std::filesystem::remove(output);
        }
    }
}

// The LIST output of several objects, as AutoCAD prints it.
std::string listed_object(const std::string& type, const std::string& handle, const std::string& body)
{
    // The header is two lines, and a handle adds a third, so the body starts on the object's
    // fourth line with a handle and on its third without one. Expected line numbers count on this.
    std::string text = "                  " + type + "  Слой: \"0\"\r\n"
                       "                            Пространство: Пространство модели\r\n";
    if (!handle.empty())
        text += "                   Метка = " + handle + "\r\n";
    return text + body;
}

// Numbers the vertices from a starting index, so that polylines built from separate ranges have
// different coordinates and a list written under the wrong name shows. For example, vertices(3, 2)
// gives the pairs 1003.1250, 2003.5000 and 1004.1250, 2004.5000, one line each.
std::string vertices(int from, int count)
{
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += testing::vertex_line(std::to_string(1000 + i) + ".1250", std::to_string(2000 + i) + ".5000") + "\r\n";
    return text;
}

// Three lines, the last one blank: an object placed after this echo has its line numbers raised by
// 3.
const std::string list_echo = "Команда: _list\r\nВыберите объекты: найдено: 5\r\n\r\n";
// Two lines, of which the second, the centre, is the one refused. It has 17 spaces in front, hence
// column 18 in the expected errors.
const std::string arc = "           выпуклость   0.5000\r\n                 центр  X=1.5000  Y=2.0000  Z=   0.0000\r\n";

// Each polyline's list is the one it gives copied alone, in both engines and
// each kind of list that is a file.
TEST_F(ConvertCommand, WritesOneListPerPolylineIntoAFolder)
{
    const std::string a = listed_object("LWPOLYLINE", "2a3", "            Замкнутая\r\n" + vertices(0, 3));
    const std::string b = listed_object("LWPOLYLINE", "2C4", vertices(3, 2));
    // An older style of polyline whose vertices are objects of their own. The inner handle 40 must
    // not start or name a list: both vertices belong to 3f, and the closing END SEQUENCE adds
    // nothing.
    const std::string c = listed_object("POLYLINE", "3f", vertices(5, 1) + "   VERTEX  Слой: \"0\"\r\n   Метка = 40\r\n"
                                                          + vertices(6, 1) + "   END SEQUENCE  Слой: \"0\"\r\n");
    // Having no handle, it is named by its place among the polylines: it comes second in its case,
    // so its list is called 2.
    const std::string no_handle = listed_object("LWPOLYLINE", "", vertices(7, 2));
    const std::string text = listed_object("TEXT", "2b0", "          точка вставки  X=5.0000  Y=6.0000  Z=   0.0000\r\n");
    const struct {
        const char* name;
        std::string source;
        std::vector<std::pair<std::string, std::string>> lists;  // name without extension, its polyline
        std::string err;
    } cases[] = {
        {"three polylines with handles", list_echo + a + b + c, {{"2a3", a}, {"2C4", b}, {"3f", c}}, ""},
        {"one without a handle, named by its place", a + no_handle + b, {{"2a3", a}, {"2", no_handle}, {"2C4", b}}, ""},
        {"a TEXT among them, named and passed over", list_echo + a + text + b, {{"2a3", a}, {"2C4", b}},
         "kelmora-convert: line 11: a TEXT, not a polyline (handle 2b0): passed over\n"},
        {"vertex lines whose header was not copied", vertices(0, 1) + "\r\n" + b, {{"1", vertices(0, 1)}, {"2C4", b}},
         ""},
    };
    for (const auto& c : cases) {
        write_bytes(folder.file("source.log"), c.source);
        for (const std::string kind : {"akt", "txt", "csv"}) {
            for (const std::string engine : {"", "--passes "}) {
                SCOPED_TRACE(std::string(c.name) + ", " + engine + kind);
                const std::string lists = folder.file("lists");
                std::filesystem::create_directory(lists);
                // The slash at the end marks the output as a folder; other tests give an existing
                // folder without it.
                const Outcome outcome = run(engine + kind + " '" + folder.file("source.log") + "' -o '" + lists + "/'");
                EXPECT_EQ(0, outcome.status);
                EXPECT_EQ("", outcome.out);
                EXPECT_EQ(c.err, outcome.err);
                std::size_t files = 0;
                for (const auto& [name, polyline] : c.lists) {
                    // The expected list comes from the same polyline sent alone through standard
                    // input, so this test holds whatever the exact format of a row is.
                    EXPECT_EQ(run(kind, polyline).out, read_bytes(lists + "/" + name + "." + kind)) << name;
                    ++files;
                }
                // Counting the entries catches what the loop above cannot see: a list too many, or
                // a temporary file left in the folder.
                EXPECT_EQ(files, static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(lists),
                                                                        std::filesystem::directory_iterator())));
                std::filesystem::remove_all(lists);
            }
        }
    }
}

// All or nothing: a refused polyline, a handle twice or a folder that cannot
// be written leave the folder as it was, old lists and all.
TEST_F(ConvertCommand, AFolderGetsNoListWhenAnyPolylineIsRefused)
{
    const std::string a = listed_object("LWPOLYLINE", "2a3", vertices(0, 2));
    const std::string b = listed_object("LWPOLYLINE", "2a4", vertices(2, 1));
    const struct {
        const char* name;
        std::string source;
        // A path that starts with a slash is used as it stands, which lets one case aim at /proc;
        // others are taken inside the test's folder.
        std::string output;  // in the test's folder
        std::string err;
        // 1 stands for a source or file that failed, 2 for arguments that do not fit together. The
        // loop also picks the kind by it: 2 runs clip, which a folder does not take, and 1 runs
        // akt.
        int status;
    } cases[] = {
        {"an arc in the second polyline", list_echo + a + listed_object("LWPOLYLINE", "2a4", vertices(2, 1) + arc),
         "lists/",
         "kelmora-convert: polyline 2a4: Invalid input: an arc's centre, not a vertex (arcs are not listed)\n"
         "line 14, column 18: центр  X=1.5000  Y=2.0000  Z=   0.0000\n",
         1},
        {"a handle twice, in either case", a + b + listed_object("LWPOLYLINE", "2A3", vertices(3, 1)), "lists",
         "kelmora-convert: polyline 2A3: Invalid input: a second polyline with the same handle, whose list would "
         "take the same file name\nline 12, column 20: Метка = 2A3\n",
         1},
        {"a handle and a place that name one file", listed_object("LWPOLYLINE", "2", vertices(0, 1)) +
         listed_object("LWPOLYLINE", "", vertices(1, 1)), "lists",
         "kelmora-convert: polyline 2 (no handle): Invalid input: a polyline's place number, which names the list of "
         "a polyline without a handle, is another polyline's handle: both lists would take the same file name\n"
         "line 5, column 19: LWPOLYLINE  Слой: \"0\"\n",
         1},
        {"a handle that is no file name", a + listed_object("LWPOLYLINE", "../2a5", vertices(2, 1)), "lists/",
         "kelmora-convert: polyline ../2a5: Invalid input: a handle that is not a hexadecimal number of 1 to 16 "
         "digits\nline 8, column 20: Метка = ../2a5\n",
         1},
        {"a slip after the last polyline", a + b + "58.7749  Y=580841.6513  Z=   0.0000\r\n", "lists/",
         "kelmora-convert: polyline 2a4: Invalid input: a vertex line cut at its start: copy whole lines\n"
         "line 10: 58.7749  Y=580841.6513  Z=   0.0000\n",
         1},
        {"no polyline", list_echo + listed_object("MTEXT", "", "   Содержимое: 1\r\n"), "lists/",
         "kelmora-convert: line 4: an MTEXT, not a polyline: passed over\n"
         "kelmora-convert: Invalid input: the text holds no vertex\n",
         1},
        {"a folder that does not exist", a, "missing/",
         "kelmora-convert: Unable to create file \"" + folder.file("missing") + "/2a3.akt\": No such file or directory\n",
         1},
        {"a folder nobody can create files in", a, "/proc/",
         "kelmora-convert: Unable to create file \"/proc/2a3.akt\": No such file or directory\n", 1},
        {"the clipboard text into a folder", a, "lists/",
         "kelmora-convert: clip makes one text for the clipboard; a folder takes akt, txt or csv lists\n\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lists = folder.file("lists");
        std::filesystem::create_directory(lists);
        // The file has the name that the first polyline's list would take. In several cases that
        // polyline is good and a later one is refused, so a list written too early would show as a
        // change here.
        write_bytes(lists + "/2a3.akt", "the user's list");
        write_bytes(folder.file("source.log"), c.source);
        const std::string output = c.output.starts_with('/') ? c.output : folder.file(c.output);
        for (const std::string engine : {"", "--passes "}) {
            const std::string kind = c.status == 2 ? "clip " : "akt ";
            const Outcome outcome = run(engine + kind + "'" + folder.file("source.log") + "' -o '" + output + "'");
            EXPECT_EQ(c.status, outcome.status);
            // Only the start is compared, so further text may follow, as after the blank line that
            // ends the clip message.
            EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
            EXPECT_EQ("the user's list", read_bytes(lists + "/2a3.akt"));
            // One entry means that the user's list is alone: no list of another polyline and no
            // temporary file beside it.
            EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(lists), std::filesystem::directory_iterator()));
        }
        std::filesystem::remove_all(lists);
    }
}

// A line that cannot be decoded stops the lists there; a refused line in
// front of it comes first.
TEST_F(ConvertCommand, AFolderGetsNoListFromTextThatCannotBeDecoded)
{
    const std::string a = listed_object("LWPOLYLINE", "2a3", vertices(0, 2));
    // U+D800 is the first half of a pair, but CR and LF follow it instead of a second half. The
    // length is given because the bytes include zeros, and a string built without it would stop at
    // the first one and be empty.
    const std::string lone_surrogate("\x00\xD8\r\x00\n\x00", 6);  // UTF-16 LE
    const struct {
        const char* name;
        std::string source;
        std::string err;
    } cases[] = {
        {"a lone surrogate in the second polyline",
         "\xFF\xFE" + testing::le(a + listed_object("LWPOLYLINE", "2a4", vertices(2, 1))) + lone_surrogate,
         "kelmora-convert: Invalid input: a UTF-16 surrogate without its pair: no character\nline 10"},
        {"a refused line before it",
         "\xFF\xFE" + testing::le(a + listed_object("LWPOLYLINE", "2a4", vertices(2, 1) + arc)) + lone_surrogate,
         "kelmora-convert: polyline 2a4: Invalid input: an arc's centre, not a vertex (arcs are not listed)\n"
         "line 11, column 18: центр"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lists = folder.file("lists");
        std::filesystem::create_directory(lists);
        write_bytes(folder.file("source.log"), c.source);
        for (const std::string engine : {"", "--passes "}) {
            const Outcome outcome = run(engine + "txt '" + folder.file("source.log") + "' -o '" + lists + "'");
            EXPECT_EQ(1, outcome.status);
            EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
            // Here the folder starts out empty, so the good first polyline must not have left its
            // list either.
            EXPECT_TRUE(std::filesystem::is_empty(lists));
        }
        std::filesystem::remove_all(lists);
    }
}

TEST_F(ConvertCommand, AnOutputThatIsALinkWritesTheFileItPointsTo)
{
    std::filesystem::create_directory(folder.path() / "lists");
    const std::string target = folder.file("lists/points.akt");
    write_bytes(target, "old list");
    const std::string link = folder.file("points.akt");
    // A relative target counts from the folder that holds the link, not from the working directory
    // of the program.
    std::filesystem::create_symlink("lists/points.akt", link);
    const std::string dangling = folder.file("new.akt");
    // Its target does not exist yet, and the run has to create that file in lists rather than put
    // a plain file in the link's place.
    std::filesystem::create_symlink("lists/new.akt", dangling);

    EXPECT_EQ(0, run("clip '" + folder.file("sample.txt") + "' -o '" + link + "'").status);
    EXPECT_EQ(0, run("clip '" + folder.file("sample.txt") + "' -o '" + dangling + "'").status);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    // The clip kind has no blank header, so the coordinates come first. The old contents must be
    // gone from the target, and both targets must hold the same list.
    EXPECT_TRUE(read_bytes(target).starts_with("  580841.651  2252858.775\r\n"));
    EXPECT_EQ(read_bytes(target), read_bytes(folder.file("lists/new.akt")));
}

// The names and contents of the files under a folder, links as their targets.
std::map<std::string, std::string> files_under(const std::filesystem::path& folder)
{
    // Keyed by path relative to the folder and sorted by the map, two snapshots compare equal
    // whatever order the directory was read in. The iterator does not descend into links to
    // folders.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // The link test has to come first: is_directory and read_bytes follow links, so a link
        // would otherwise be recorded as the folder or the contents it points to, and could not be
        // told from a plain file.
        files[name] = entry.is_symlink()      ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                      : entry.is_directory() ? "folder"
                                              : read_bytes(entry.path().string());
    }
    return files;
}

// Unlike a single output file, a link named like a list in the folder is
// replaced by the list as a plain file: no list lands outside the folder,
// whatever the link points to.
TEST_F(ConvertCommand, AFolderReplacesALinkNamedLikeAListAndLeavesWhatItPointsTo)
{
    const std::string a = listed_object("LWPOLYLINE", "2a3", vertices(0, 2));
    const std::string b = listed_object("LWPOLYLINE", "2a4", vertices(2, 2));
    write_bytes(folder.file("source.log"), a + b);
    // The expected lists are made before any link exists, each from its polyline alone.
    const std::string list_of_a = run("akt", a).out;
    const std::string list_of_b = run("akt", b).out;
    const std::string elsewhere = folder.file("elsewhere");
    const struct {
        const char* name;
        // Relative targets begin with ../ because the link lies inside lists, next to elsewhere.
        std::string link;  // 2a3.akt's target
    } cases[] = {
        {"a link to a file outside", "../elsewhere/file"},
        {"an absolute link to a file outside", elsewhere + "/file"},
        {"a dangling link", "../elsewhere/missing.akt"},
        {"a link to a folder", "../elsewhere/folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lists = folder.file("lists");
        std::filesystem::create_directory(lists);
        std::filesystem::create_directories(elsewhere + "/folder");
        write_bytes(elsewhere + "/file", "the user's file");
        // Taken after the outside files are made and before the run, so the later comparison shows
        // a changed file, a list dropped into the linked folder, and a dangling target that got
        // created.
        const auto outside_before = files_under(elsewhere);
        std::filesystem::create_symlink(c.link, lists + "/2a3.akt");

        const Outcome outcome = run("akt '" + folder.file("source.log") + "' -o '" + lists + "/'");
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_FALSE(std::filesystem::is_symlink(lists + "/2a3.akt"));
        // A link still in place would be recorded as an arrow and its target, so equal maps prove
        // that both lists are plain files and that nothing else is in the folder.
        EXPECT_EQ((std::map<std::string, std::string>{{"2a3.akt", list_of_a}, {"2a4.akt", list_of_b}}),
                  files_under(lists));
        EXPECT_EQ(outside_before, files_under(elsewhere));
        // Both folders are rebuilt for the next case. Removing the tree deletes a link itself and
        // not what it points to.
        std::filesystem::remove_all(lists);
        std::filesystem::remove_all(elsewhere);
    }
}

// A pipe named like a list gets its list once every other list has its name:
// its reader, let in when the pipe opens, finds them in place.
TEST_F(ConvertCommand, APipeNamedLikeAListGetsItsListLast)
{
    const std::string a = listed_object("LWPOLYLINE", "2a3", vertices(0, 2));
    const std::string b = listed_object("LWPOLYLINE", "2a4", vertices(2, 2));
    const std::string c = listed_object("LWPOLYLINE", "2a5", vertices(4, 2));
    write_bytes(folder.file("source.log"), a + b + c);
    const std::string lists = folder.file("lists");
    std::filesystem::create_directory(lists);
    write_bytes(lists + "/2a3.akt", "old list");
    write_bytes(lists + "/2a5.akt", "old list");
    // The pipe takes the name of the middle list, so plain order of writing would leave 2a5.akt
    // old when the reader looks. Both neighbours hold old text to make that visible.
    const std::string fifo = lists + "/2a4.akt";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));

    std::map<std::string, std::string> when_the_pipe_opened;
    std::string received;
    // Opening a pipe for reading waits until someone opens it for writing, so this needs its own
    // thread while the test runs the program. Once the open returns, the neighbours are read
    // first, which records them at that moment, and then the pipe is read until its writer closes
    // it.
    std::thread reader([&] {
        std::ifstream pipe(fifo, std::ios::binary);
        when_the_pipe_opened = {{"2a3.akt", read_bytes(lists + "/2a3.akt")}, {"2a5.akt", read_bytes(lists + "/2a5.akt")}};
        received.assign(std::istreambuf_iterator<char>(pipe), std::istreambuf_iterator<char>());
    });
    const Outcome outcome = run("akt '" + folder.file("source.log") + "' -o '" + lists + "'");
    // A run that never opened the pipe must not leave the reader waiting.
    if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
        ::close(writer);
    // The open above does not wait: if the reader is still blocked it succeeds and lets the reader
    // see an empty pipe, and if the reader is gone it fails at once. The join also has to come
    // before the checks, as the thread fills both variables without a lock.
    reader.join();
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ((std::map<std::string, std::string>{{"2a3.akt", run("akt", a).out}, {"2a5.akt", run("akt", c).out}}),
              when_the_pipe_opened);
    EXPECT_EQ(run("akt", b).out, received);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(ConvertCommand, EchoesTheFailingLineWithItsControlBytesEscaped)
{
    const struct {
        const char* name;
        std::string source;
        // Control bytes are expected as a backslash, x and two upper-case hex digits, so a tab
        // becomes \\x09 and no raw escape reaches the terminal. Sources without any vertex or
        // refused line have no line to echo.
        std::string echo;  // what follows "kelmora-convert: Invalid input"
    } cases[] = {
        {"a terminal's title sequence", "X=1 \x1b]0;owned\x07\r\n",
         ": a labelled line that is not a vertex line\nline 1: X=1 \\x1B]0;owned\\x07\n"},
        {"delete and a tab", "X=1 Y=2 Z=3\r\nX=\x7f\tY=\x01\r\n",
         ": a labelled line that is not a vertex line\nline 2: X=\\x7F\\x09Y=\\x01\n"},
        {"an empty source", "", ": the text holds no vertex\n"},
        {"spaces and tabs only", "   \r\n\t\r\n", ": the text holds no vertex\n"},
    };
    for (const auto& c : cases) {
        for (const char* engine : {"", "--passes "}) {
            SCOPED_TRACE(std::string(c.name) + " " + engine);
            const Outcome outcome = run(std::string(engine) + "akt", c.source);
            EXPECT_EQ(1, outcome.status);
            EXPECT_EQ("kelmora-convert: Invalid input" + c.echo, outcome.err);
        }
    }
}

TEST_F(ConvertCommand, ReadsWindowsEncodingsAndEchoesTheirLetters)
{
    const std::string vertices = testing::vertex_line("10", "20") + "\r\n" + testing::vertex_line("30", "40") + "\r\n";
    // The list puts Y before X, so the vertex 10, 20 becomes the row 20 10. Whole numbers come
    // without decimals.
    const std::string expected_list = "  \r\n  \r\n  20  10\r\n  40  30\r\n";
    const struct {
        const char* name;
        // The last case ends in the bytes DC 00, the second half of a pair with no first half
        // before it. They cannot be turned into a letter, so the echo shows them as escaped bytes
        // after the readable X=, which starts in column 3.
        std::string source;
        std::string out;
        std::string err;
    } cases[] = {
        {"UTF-16 LE from a file", "\xFF\xFE" + testing::le("Команда: _list\r\n" + vertices), expected_list, ""},
        {"Windows-1251 with a short row", testing::windows_1251("Граница участка: 1 2\r\n" + vertices), "",
         "kelmora-convert: Invalid input: fewer than three numbers\nline 1: Граница участка: 1 2\n"},
        {"UTF-16 BE with a lone surrogate", "\xFE\xFF" + testing::be(vertices + "  X=") + std::string("\xDC\x00", 2),
         "", "kelmora-convert: Invalid input: a UTF-16 surrogate without its pair: no character\n"
             "line 3, column 3: X=\\xDC\\x00\n"},
    };
    for (const auto& c : cases) {
        write_bytes(folder.file("source.txt"), c.source);
        for (const char* engine : {"", "--passes "}) {
            SCOPED_TRACE(std::string(c.name) + " " + engine);
            const Outcome from_file = run(std::string(engine) + "akt '" + folder.file("source.txt") + "'");
            // A case with an expected message is one that must fail, so the status follows from
            // it.
            EXPECT_EQ(c.err.empty() ? 0 : 1, from_file.status);
            EXPECT_EQ(c.out, from_file.out);
            EXPECT_EQ(c.err, from_file.err);
            // The same bytes on standard input have no file name to go by, and must be recognised
            // and reported alike.
            const Outcome from_input = run(std::string(engine) + "akt", c.source);
            EXPECT_EQ(c.out, from_input.out);
            EXPECT_EQ(c.err, from_input.err);
        }
    }
}

// On Linux /dev/full opens normally and refuses writes with no space left, which tests a failure
// after the output was opened; the missing folder tests one at the opening. The message names the
// file given with -o, or standard output when there is none.
TEST_F(ConvertCommand, WriteErrorsNameTheSystemsReasonAndTheFile)
{
    const std::string sample = " '" + folder.file("sample.txt") + "'";
    for (const char* engine : {"", "--passes "}) {
        SCOPED_TRACE(engine);
        EXPECT_EQ("kelmora-convert: Stream write error: No space left on device (/dev/full)\n",
                  run(engine + std::string("txt") + sample + " -o /dev/full").err);
        EXPECT_EQ("kelmora-convert: Stream write error: No space left on device (standard output)\n",
                  run_into(engine + std::string("txt") + sample, ">/dev/full").err);
        const std::string missing = folder.file("no folder/list.txt");
        EXPECT_EQ("kelmora-convert: Unable to create file \"" + missing + "\": No such file or directory\n",
                  run(engine + std::string("akt") + sample + " -o '" + missing + "'").err);
    }
}

// A pipe named as output gets the list as standard output would, also when
// it is standard output itself, and stays a pipe.
TEST_F(ConvertCommand, WritesIntoAPipeNamedAsOutput)
{
    const std::string fifo = folder.file("list.fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string sample = " '" + folder.file("sample.txt") + "'";
    for (const std::string kind : {"akt", "txt", "csv", "clip"}) {
        for (const char* engine : {"", "--passes "}) {
            SCOPED_TRACE(kind + " " + engine);
            const std::string expected = run(kind + sample).out;
            std::string received;
            // The reader must be started before the run, which waits in std::system: a pipe needs
            // both ends open before the list can pass.
            std::thread reader([&] { received = read_bytes(fifo); });
            const Outcome outcome = run(engine + kind + sample + " -o '" + fifo + "'");
            reader.join();
            EXPECT_EQ(0, outcome.status) << outcome.err;
            EXPECT_EQ(expected, received);

            const std::string piped = folder.file("piped");
            // The shell makes standard output a pipe to cat, so /dev/stdout names a pipe here. The
            // status would be cat's, so the check looks at the message and at the bytes that came
            // through.
            const Outcome through_stdout = run_into(engine + kind + sample + " -o /dev/stdout", "| cat >'" + piped + "'");
            EXPECT_EQ("", through_stdout.err);
            EXPECT_EQ(expected, read_bytes(piped));
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A producer in a pipeline may write a line and go on working before the
// next: a failing line is reported while the pipe stays open, not when the
// producer finally closes it.
TEST_F(ConvertCommand, ReportsAnErrorWhileThePipeStaysOpen)
{
    // Two of these lines come before the short row in the second case. After labelled vertices a
    // bare 1 2 is refused as a stray line of AutoCAD's output, not as a row with too few numbers.
    const std::string vertex = testing::vertex_line("2252858.7749", "580841.6513") + "\r\n";
    const struct {
        const char* name;
        std::string written;
        std::string err;
    } cases[] = {
        {"a malformed first line", "X=1..2 Y=3 Z=4\r\n", ": a number that cannot be read\nline 1: X=1..2 Y=3 Z=4\n"},
        {"a row after vertices", vertex + vertex + "1 2\r\n",
         ": a line with numbers in AutoCAD's output that is not a vertex line\nline 3: 1 2\n"},
    };
    for (const auto& c : cases) {
        for (const std::string kind : {"akt", "txt", "csv", "clip"}) {
            SCOPED_TRACE(std::string(c.name) + " " + kind);
            testing::PipedProgram convert = piped({kind});
            ASSERT_TRUE(convert.started());
            convert.write(c.written);
            // The program has to end by itself while the test still holds the pipe open. Closing
            // the input before this call would supply the end of file and hide a program that
            // reports only then.
            const testing::PipedOutcome outcome = convert.wait();
            convert.close_input();
            EXPECT_EQ(1, outcome.status);
            EXPECT_EQ("", outcome.out);
            EXPECT_EQ("kelmora-convert: Invalid input" + c.err, outcome.err);
        }
    }
}

// Lines that come a few bytes at a time, split anywhere, even between CR and
// LF, make the list they make from a file.
TEST_F(ConvertCommand, ConvertsInputThatComesInPieces)
{
    const std::string sample = testing::sample_source().text();
    for (const std::string kind : {"akt", "txt", "csv", "clip"}) {
        SCOPED_TRACE(kind);
        const Outcome from_file = run(kind + " '" + folder.file("sample.txt") + "'");
        ASSERT_EQ(0, from_file.status) << from_file.err;
        testing::PipedProgram convert = piped({kind});
        ASSERT_TRUE(convert.started());
        // Steps of five bytes take no account of line ends, and substr shortens the last piece to
        // what is left.
        for (std::size_t at = 0; at < sample.size(); at += 5) {
            ASSERT_TRUE(convert.write(std::string_view(sample).substr(at, 5)));
            // The pause gives the program a chance to read a piece before the next arrives;
            // written back to back, pieces could gather in the pipe and be read as one.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Here the close comes before the wait, as the end of input is what tells the program that
        // the list is complete.
        convert.close_input();
        const testing::PipedOutcome outcome = convert.wait();
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ(from_file.out, outcome.out);
    }
}

TEST_F(ConvertCommand, BadArgumentsGiveTheUsage)
{
    // In order: no kind, an unknown kind, an option without its value, an unknown option and a
    // second input.
    for (const char* arguments : {"", "pdf", "akt -o", "akt --frobnicate", "akt a b"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = run(arguments);
        EXPECT_EQ(2, outcome.status);
        // The usage may follow a message of its own, so it is searched for anywhere in standard
        // error. Standard output stays empty, so that a pipeline does not take the usage for a
        // list.
        EXPECT_NE(std::string::npos, outcome.err.find("Usage: kelmora-convert"));
        EXPECT_EQ("", outcome.out);
    }
}

TEST_F(ConvertCommand, AnswersHelpAndVersion)
{
    // A new version number has to be entered here too, as the whole line is compared.
    EXPECT_EQ("kelmora-convert 1.3\n", run("--version").out);
    const Outcome help = run("--help");
    EXPECT_EQ(0, help.status);
    // Help that was asked for goes to standard output with status 0, unlike the usage after bad
    // arguments; the first line is fixed here and the rest is free to change.
    EXPECT_TRUE(help.out.starts_with("Usage: kelmora-convert akt|txt|csv|clip [INPUT] [-o OUTPUT]\n"));
}

}  // namespace
}  // namespace kelmora
