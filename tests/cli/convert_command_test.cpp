// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert run as a user runs it: files, pipes and exit statuses.

#include "encoded_texts.h"
#include "piped_program.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace kelmora {
namespace {

using testing::read_bytes;
using testing::write_bytes;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ConvertCommand : public ::testing::Test {
protected:
    // Runs kelmora-convert with a shell command line of arguments.
    Outcome run(const std::string& arguments, const std::string& input = {})
    {
        const std::string in = folder.file("stdin"), out = folder.file("stdout"), err = folder.file("stderr");
        write_bytes(in, input);
        const std::string command = std::string("TMPDIR='") + folder.path().string() + "/tmp' '" KELMORA_CONVERT_PATH
                                    "' " + arguments + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
    }

    // The same with standard output sent where `output` says, such as
    // ">/dev/full" or "| cat >file"; the status is that of the last command.
    Outcome run_into(const std::string& arguments, const std::string& output)
    {
        const std::string in = folder.file("stdin"), err = folder.file("stderr");
        write_bytes(in, "");
        const std::string command = std::string("TMPDIR='") + folder.path().string() + "/tmp' '" KELMORA_CONVERT_PATH
                                    "' " + arguments + " <'" + in + "' 2>'" + err + "' " + output;
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", read_bytes(err)};
    }

    // Runs kelmora-convert with a pipe kept open as its standard input.
    testing::PipedProgram piped(const std::vector<std::string>& arguments)
    {
        return {KELMORA_CONVERT_PATH, arguments, folder.path().string() + "/tmp", folder.file("stdout"),
                folder.file("stderr")};
    }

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

TEST_F(ConvertCommand, WritesTheListsOfTheSampleLines)
{
    const struct {
        const char* kind;
        const char* first_lines;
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
    Outcome outcome = run("akt -o '" + output + "'", "Команда: _list\r\n");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("kelmora-convert: Invalid input: the text holds no vertex\n", outcome.err);
    EXPECT_FALSE(testing::exists(output));

    write_bytes(output, "the user's list");
    outcome = run("txt -o '" + output + "'", "X=1 Y=2\r\nX=3 Y=4\r\n");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("the user's list", read_bytes(output));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("list.akt.")) << "temporary left: " << entry.path();

    outcome = run("csv '" + folder.file("missing.txt") + "'");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("kelmora-convert: Unable to open file \"" + folder.file("missing.txt") + "\": No such file or directory\n",
              outcome.err);
}

TEST_F(ConvertCommand, StreamingAndPassesGiveTheSameListsAndErrors)
{
    const std::string words(300, 'w');
    const struct {
        const char* name;
        std::string source;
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
            const Outcome passes = run("--passes " + kind + source);
            const Outcome streamed = run(kind + source);
            EXPECT_EQ(passes.status, streamed.status);
            EXPECT_EQ(passes.out, streamed.out);
            EXPECT_EQ(passes.err, streamed.err);
            if (kind == "akt" || kind == "clip") {
                EXPECT_EQ(c.mapcad_error, streamed.err);
            }

            EXPECT_EQ(streamed.status, run(kind + source + " -o '" + output + "'").status);
            EXPECT_EQ(streamed.status == 0 ? streamed.out : "", testing::exists(output) ? read_bytes(output) : "");
            std::filesystem::remove(output);
        }
    }
}

TEST_F(ConvertCommand, AnOutputThatIsALinkWritesTheFileItPointsTo)
{
    std::filesystem::create_directory(folder.path() / "lists");
    const std::string target = folder.file("lists/points.akt");
    write_bytes(target, "old list");
    const std::string link = folder.file("points.akt");
    std::filesystem::create_symlink("lists/points.akt", link);
    const std::string dangling = folder.file("new.akt");
    std::filesystem::create_symlink("lists/new.akt", dangling);

    EXPECT_EQ(0, run("clip '" + folder.file("sample.txt") + "' -o '" + link + "'").status);
    EXPECT_EQ(0, run("clip '" + folder.file("sample.txt") + "' -o '" + dangling + "'").status);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_TRUE(read_bytes(target).starts_with("  580841.651  2252858.775\r\n"));
    EXPECT_EQ(read_bytes(target), read_bytes(folder.file("lists/new.akt")));
}

TEST_F(ConvertCommand, EchoesTheFailingLineWithItsControlBytesEscaped)
{
    const struct {
        const char* name;
        std::string source;
        std::string echo;  // what follows "kelmora-convert: Invalid input"
    } cases[] = {
        {"a terminal's title sequence", "X=1 \x1b]0;owned\x07\r\n",
         ": a labelled line that is not a vertex line\nline 1: X=1 \\x1B]0;owned\\x07\n"},
        {"delete and a tab", "1 2 3\r\nX=\x7f\tY=\x01\r\n",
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
    const std::string expected_list = "  \r\n  \r\n  20  10\r\n  40  30\r\n";
    const struct {
        const char* name;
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
            EXPECT_EQ(c.err.empty() ? 0 : 1, from_file.status);
            EXPECT_EQ(c.out, from_file.out);
            EXPECT_EQ(c.err, from_file.err);
            const Outcome from_input = run(std::string(engine) + "akt", c.source);
            EXPECT_EQ(c.out, from_input.out);
            EXPECT_EQ(c.err, from_input.err);
        }
    }
}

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
            std::thread reader([&] { received = read_bytes(fifo); });
            const Outcome outcome = run(engine + kind + sample + " -o '" + fifo + "'");
            reader.join();
            EXPECT_EQ(0, outcome.status) << outcome.err;
            EXPECT_EQ(expected, received);

            const std::string piped = folder.file("piped");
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
    const std::string vertex = testing::vertex_line("2252858.7749", "580841.6513") + "\r\n";
    const struct {
        const char* name;
        std::string written;
        std::string err;
    } cases[] = {
        {"a malformed first line", "X=1..2 Y=3 Z=4\r\n", ": a number that cannot be read\nline 1: X=1..2 Y=3 Z=4\n"},
        {"a short row after vertices", vertex + vertex + "1 2\r\n", ": fewer than three numbers\nline 3: 1 2\n"},
    };
    for (const auto& c : cases) {
        for (const std::string kind : {"akt", "txt", "csv", "clip"}) {
            SCOPED_TRACE(std::string(c.name) + " " + kind);
            testing::PipedProgram convert = piped({kind});
            ASSERT_TRUE(convert.started());
            convert.write(c.written);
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
        for (std::size_t at = 0; at < sample.size(); at += 5) {
            ASSERT_TRUE(convert.write(std::string_view(sample).substr(at, 5)));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        convert.close_input();
        const testing::PipedOutcome outcome = convert.wait();
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ(from_file.out, outcome.out);
    }
}

TEST_F(ConvertCommand, BadArgumentsGiveTheUsage)
{
    for (const char* arguments : {"", "pdf", "akt -o", "akt --frobnicate", "akt a b"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = run(arguments);
        EXPECT_EQ(2, outcome.status);
        EXPECT_NE(std::string::npos, outcome.err.find("Usage: kelmora-convert"));
        EXPECT_EQ("", outcome.out);
    }
}

TEST_F(ConvertCommand, AnswersHelpAndVersion)
{
    EXPECT_EQ("kelmora-convert 1.3\n", run("--version").out);
    const Outcome help = run("--help");
    EXPECT_EQ(0, help.status);
    EXPECT_TRUE(help.out.starts_with("Usage: kelmora-convert akt|txt|csv|clip [INPUT] [-o OUTPUT]\n"));
}

}  // namespace
}  // namespace kelmora
