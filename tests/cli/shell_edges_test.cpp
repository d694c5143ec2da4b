// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert at the edges a shell user meets: outputs named "-" or by a
// descriptor, links that never end and names too long, closed standard
// descriptors, Ctrl+C and its kin during --passes, and text in messages that
// could act on the terminal.

#include "conversion/platform/folder_lock.h"
#include "piped_program.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace kelmora {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

struct Outcome {
    int status;
    std::string err;
};

// The engines: streaming, and passes through scratch files.
const char* const engines[] = {"", "--passes "};

class ShellEdges : public ::testing::Test {
protected:
    // Runs a shell script in the test's folder, with $K the program and
    // TMPDIR a folder of the test's; standard error of the script goes to a
    // file. `timeout` turns a hang into status 124.
    Outcome shell(const std::string& script)
    {
        const std::string err = folder.file("stderr");
        const std::string command = "cd '" + folder.text() + "' && export TMPDIR='" + temp
                                    + "' K='timeout 60 " KELMORA_CONVERT_PATH "' && { " + script + "; } 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(err)};
    }

    std::vector<std::string> names_in_folder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void SetUp() override
    {
        fs::create_directory(temp);
        write_bytes(folder.file("sample.txt"), testing::sample_source().text());
    }

    void TearDown() override
    {
        // every run removes its private scratch folder
        EXPECT_TRUE(fs::is_empty(temp));
    }

    testing::TempFolder folder;
    const std::string temp = folder.file("tmp");
};

// "-" is standard output; a name of an open descriptor is written through it
// where it stands, so that what the shell wrote before and after stays.
TEST_F(ShellEdges, WritesMinusAndOpenDescriptorsWhereTheyStand)
{
    const struct {
        const char* name;
        const char* script;  // $C converts the sample
        const char* before;
        const char* after;
    } cases[] = {
        {"-o -", "$C -o - >log", "", ""},
        {"/dev/stdout in a braced redirection", "{ echo header; $C -o /dev/stdout; echo footer; } >log", "header\n",
         "footer\n"},
        {"/dev/stdout appended", "echo earlier >log; $C -o /dev/stdout >>log", "earlier\n", ""},
        {"/dev/stderr", "{ echo header >&2; $C -o /dev/stderr; } 2>log", "header\n", ""},
        {"/dev/fd/3 appended", "echo earlier >log; $C -o /dev/fd/3 3>>log", "earlier\n", ""},
        {"/proc/self/fd/1", "{ echo header; $C -o /proc/self/fd/1; } >log", "header\n", ""},
    };
    for (const char* engine : engines) {
        for (const std::string kind : {"akt", "txt"}) {
            const std::string list(kind == "akt" ? testing::sample_mapcad_list : testing::sample_numbered_list);
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.name) + " " + engine + kind);
                const std::string convert = "$K " + std::string(engine) + kind + " sample.txt";
                std::string script = c.script;
                script.replace(script.find("$C"), 2, convert);
                const Outcome outcome = shell(script);
                EXPECT_EQ(0, outcome.status) << outcome.err;
                EXPECT_EQ(c.before + list + c.after, read_bytes(folder.file("log")));
                EXPECT_EQ((std::vector<std::string>{"log", "sample.txt", "stderr", "tmp"}), names_in_folder());
            }
        }
    }
}

// A descriptor that is not open, open for reading only, or the program's own
// (its input file) takes no list.
TEST_F(ShellEdges, RefusesADescriptorItCannotWriteThrough)
{
    const struct {
        const char* output;
        const char* redirection;
    } cases[] = {
        {"/dev/fd/7", "7>&-"},
        {"/dev/stdin", "<sample.txt"},
        {"/proc/self/fd/3", "3>&-"},
    };
    for (const char* engine : engines) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.output) + " " + engine);
            const Outcome outcome =
                shell("$K " + std::string(engine) + "akt sample.txt -o " + c.output + " " + c.redirection + " >out");
            EXPECT_EQ(1, outcome.status);
            EXPECT_EQ("kelmora-convert: Unable to create file \"" + std::string(c.output) + "\": Bad file descriptor\n",
                      outcome.err);
            EXPECT_EQ("", read_bytes(folder.file("out")));
        }
    }
}

TEST_F(ShellEdges, ALoopOfLinksOrANameTooLongIsRefusedWithItsReasonAndNothingReplaced)
{
    fs::create_symlink("loop2", folder.path() / "loop1");
    fs::create_symlink("loop1", folder.path() / "loop2");
    fs::create_symlink("looped", folder.path() / "looped");
    const std::string long_name(300, 'n');
    std::string long_path;  // longer than any path the system takes
    for (int folder = 0; folder < 20; ++folder)
        long_path += std::string(250, 'f') + "/";
    const auto names = names_in_folder();
    const struct {
        std::string output;
        const char* reason;
    } cases[] = {
        {"loop1", "Too many levels of symbolic links"},
        {"looped/list.akt", "Too many levels of symbolic links"},
        {long_name + ".akt", "File name too long"},
        {long_path + "list.akt", "File name too long"},
    };
    for (const char* engine : engines) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.reason) + " " + engine + c.output.substr(0, 20));
            const Outcome outcome = shell("$K " + std::string(engine) + "akt sample.txt -o " + c.output);
            EXPECT_EQ(1, outcome.status);
            EXPECT_EQ("kelmora-convert: Unable to create file \"" + c.output + "\": " + c.reason + "\n", outcome.err);
            fs::remove(folder.file("stderr"));
            EXPECT_EQ(names, names_in_folder());
            EXPECT_TRUE(fs::is_symlink(folder.path() / "loop1"));
            EXPECT_EQ("loop2", fs::read_symlink(folder.path() / "loop1").string());
        }
    }
}

// A closed descriptor is never taken by one of the program's own files: a
// closed standard input reads as empty at once instead of the program waiting
// on its own pipe, and the list never lands in a file it opened.
TEST_F(ShellEdges, ClosedStandardDescriptorsAreNeverTheProgramsOwnFiles)
{
    const std::string list(testing::sample_mapcad_list);
    const struct {
        const char* name;
        const char* script;  // $E is the engine
        int status;
        const char* err;  // what standard error starts with; nothing when closed
        std::string out;  // what the file "out" holds
    } cases[] = {
        {"standard input", "$K $E akt <&- >out", 1, "kelmora-convert: Invalid input", ""},
        {"standard input, the source a file", "$K $E akt sample.txt <&- >out", 0, "", list},
        {"standard output", "$K $E akt sample.txt >&-", 1,
         "kelmora-convert: Stream write error: Bad file descriptor (standard output)\n", ""},
        {"standard output, the list to a file", "$K $E akt sample.txt -o out >&-", 0, "", list},
        {"standard error", "$K $E akt sample.txt 2>&- >out", 0, "", list},
        {"standard error on an error", "$K $E akt missing.txt 2>&- >out", 1, "", ""},
        {"all three", "$K $E akt sample.txt -o out <&- >&- 2>&-", 0, "", list},
    };
    for (const char* engine : engines) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + engine);
            write_bytes(folder.file("out"), "");
            std::string script = c.script;
            script.replace(script.find("$E"), 2, engine);
            const Outcome outcome = shell(script);
            EXPECT_EQ(c.status, outcome.status);
            EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
            EXPECT_EQ(c.out, read_bytes(folder.file("out")));
        }
    }
}

// The usage and the version are output too: when standard output takes
// nothing, the program says why and fails, as it does for a list.
TEST_F(ShellEdges, UsageAndVersionThatCannotBeWrittenFail)
{
    const struct {
        const char* script;
        const char* err;
    } cases[] = {
        {"$K --help >&-", "kelmora-convert: Stream write error: Bad file descriptor (standard output)\n"},
        {"$K --version >&-", "kelmora-convert: Stream write error: Bad file descriptor (standard output)\n"},
        {"$K --help >/dev/full", "kelmora-convert: Stream write error: No space left on device (standard output)\n"},
        {"$K --version >/dev/full", "kelmora-convert: Stream write error: No space left on device (standard output)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome outcome = shell(c.script);
        EXPECT_EQ(1, outcome.status);
        EXPECT_EQ(c.err, outcome.err);
    }
}

// Ctrl+C, kill and a closed terminal end --passes at once, by the signal, and
// take its scratch folder, with the copy of the data in it, along.
TEST_F(ShellEdges, PassesEndedBySignalLeaveNoScratchFolder)
{
    std::string big;
    const std::string vertex = testing::vertex_line("2252858.7749", "580841.6513") + "\r\n";
    for (int i = 0; i < 200000; ++i)
        big += vertex;
    write_bytes(folder.file("big.txt"), big);
    const std::string output = folder.file("list.txt");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        testing::PipedProgram convert(KELMORA_CONVERT_PATH, {"--passes", "txt", folder.file("big.txt"), "-o", output},
                                      temp, folder.file("stdout"), folder.file("stderr"));
        ASSERT_TRUE(convert.started());
        // Stopped once the first pass writes its scratch file, the program
        // gets the signal in the middle of its work.
        bool working = false;
        while (!working && !convert.has_ended()) {
            std::error_code ignored;
            for (const auto& scratch : fs::directory_iterator(temp, ignored))
                working = fs::exists(scratch.path() / "AutoCAD_Coords.txt", ignored);
            std::this_thread::yield();
        }
        convert.send(SIGSTOP);
        ASSERT_TRUE(working) << "the conversion ended before it could be stopped";
        ASSERT_FALSE(fs::is_empty(temp));
        convert.send(signal);
        convert.send(SIGCONT);
        const testing::PipedOutcome outcome = convert.wait();
        EXPECT_EQ(signal, outcome.signal);
        EXPECT_TRUE(fs::is_empty(temp));
        EXPECT_FALSE(fs::exists(output));
    }
}

// A scratch folder that a killed run left behind goes at the next --passes
// run; one whose program still runs stays.
TEST_F(ShellEdges, PassesRemoveTheFoldersOfKilledRunsAndLeaveThoseInUse)
{
    const std::string abandoned = temp + "/kelmora-Abcd12";
    const std::string in_use = temp + "/kelmora-Efgh34";
    for (const std::string& scratch : {abandoned, in_use}) {
        fs::create_directory(scratch);
        ::chmod(scratch.c_str(), 0700);
        write_bytes(scratch + "/AutoCAD.akt", "a copy of the data");
    }
    write_bytes(abandoned + "/kelmora.lock", "");
    platform::FolderLock lock(in_use);
    ASSERT_TRUE(lock.held());

    EXPECT_EQ(0, shell("$K akt sample.txt >out").status);
    EXPECT_TRUE(fs::exists(abandoned)) << "only --passes uses scratch folders";
    EXPECT_EQ(0, shell("$K --passes akt sample.txt >out").status);
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(in_use + "/AutoCAD.akt"));

    lock.release();
    fs::remove_all(in_use);
}

// Arguments, file names and source lines are shown with their control
// characters and invalid UTF-8 as \xHH, and a line from its first non-blank
// character with the column that it starts at.
TEST_F(ShellEdges, EchoesArgumentsFileNamesAndLinesEscaped)
{
    // A UTF-8 byte order mark keeps the invalid byte as it is.
    write_bytes(folder.file("line.txt"), "\xEF\xBB\xBF    X=1 \xc2\x9b[m\xff Y=2\r\n");
    const struct {
        const char* name;
        const char* arguments;
        std::string shown;  // a line of standard error
    } cases[] = {
        {"a kind of list that sets the title", "\"$(printf '\\033]0;PWN\\007')\"",
         "kelmora-convert: unknown kind of list \"\\x1B]0;PWN\\x07\" (akt, txt, csv or clip)\n"},
        {"an option with a colour", "akt \"$(printf '%s\\033[31m' --)\"",
         "kelmora-convert: unknown option --\\x1B[31m\n"},
        {"a file name", "akt \"$(printf 'no\\033[2J\\377.txt')\"",
         "kelmora-convert: Unable to open file \"no\\x1B[2J\\xFF.txt\": No such file or directory\n"},
        {"an output name", "akt sample.txt -o \"$(printf 'no\\tfolder/\\233.akt')\"",
         "kelmora-convert: Unable to create file \"no\\x09folder/\\x9B.akt\": No such file or directory\n"},
        {"a source line", "akt line.txt", "line 1, column 5: X=1 \\xC2\\x9B[m\\xFF Y=2\n"},
    };
    for (const char* engine : engines) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + engine);
            const Outcome outcome = shell("$K " + std::string(engine) + c.arguments + " >out");
            EXPECT_NE(0, outcome.status);
            EXPECT_NE(std::string::npos, outcome.err.find(c.shown)) << outcome.err;
        }
    }
}

}  // namespace
}  // namespace kelmora
