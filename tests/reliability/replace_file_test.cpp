// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of replacing a file: a kill at any moment leaves the old
// file and nothing beside it, pipes and devices are written directly, the old
// file's owner and permissions are kept without set-user-ID and set-group-ID,
// and the new file reaches the disk before its name, the folder after it.

#include "child_process.h"
#include "conversion/platform/replace_file.h"
#include "conversion/platform/system_error.h"
#include "file_state.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kelmora {
namespace {

namespace fs = std::filesystem;
using platform::ReplaceResult;

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Both ways of making the new file: nameless, and named where the file
// system has no nameless files.
class BothKindsOfNewFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { platform::use_named_new_files_only(GetParam()); }
    void TearDown() override { platform::use_named_new_files_only(false); }

    testing::TempFolder folder;
};

INSTANTIATE_TEST_SUITE_P(Replace, BothKindsOfNewFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "named" : "nameless"; });

TEST_P(BothKindsOfNewFile, ReplacesANewOrOldFileOrTheFileALinkPointsToAndLeavesNothingBeside)
{
    const std::string path = folder.file("list.txt");
    EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(path, "first\r\n"));
    EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(path, "second\r\n"));
    EXPECT_EQ("second\r\n", testing::read_bytes(path));

    fs::create_symlink("list.txt", folder.file("link.txt"));
    EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(folder.file("link.txt"), "third\r\n"));
    EXPECT_TRUE(fs::is_symlink(folder.file("link.txt")));
    EXPECT_EQ("third\r\n", testing::read_bytes(path));

    // Content given up before commit leaves the old file.
    {
        platform::FileReplacement replacement;
        ASSERT_EQ(ReplaceResult::replaced, replacement.begin(path));
        ASSERT_EQ(std::error_code(), replacement.content().write("lost", 4));
    }
    EXPECT_EQ("third\r\n", testing::read_bytes(path));
    EXPECT_EQ((std::vector<std::string>{"link.txt", "list.txt"}), names_in(folder.path()));
}

TEST_P(BothKindsOfNewFile, KeepsPermissionsButNeverSetUserOrGroupId)
{
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0640, 0640}, {0604, 0604}, {04755, 0755}, {02775, 0775}, {06777, 0777}, {01644, 0644}};
    const std::string path = folder.file("list.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        testing::write_bytes(path, "old");
        ASSERT_EQ(0, ::chmod(path.c_str(), c.before));
        EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(path, "new"));
        EXPECT_EQ(c.after | S_IFREG, testing::state_of(path).mode);
    }
    fs::remove(path);
    const mode_t mask = ::umask(027);
    EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(path, "new"));
    ::umask(mask);
    EXPECT_EQ(0640 | S_IFREG, testing::state_of(path).mode);
}

TEST_P(BothKindsOfNewFile, GivesTheFileBackToItsOwnerWhenRunByRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const std::string path = folder.file("list.txt");
    testing::write_bytes(path, "old");
    ASSERT_EQ(0, ::chown(path.c_str(), 65534, 65534));
    ASSERT_EQ(0, ::chmod(path.c_str(), 06640));
    EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(path, "new"));
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(65534u, info.st_uid);
    EXPECT_EQ(65534u, info.st_gid);
    EXPECT_EQ(0640 | S_IFREG, info.st_mode);
    EXPECT_EQ("new", testing::read_bytes(path));
}

// A child replaces the file with a large content and is ended by a signal
// in the middle of writing it.
struct Interruption {
    const char* name;
    int signal;
    bool named_new_file;
    bool own_handler;  // the program has a SIGTERM handler of its own that ends it with status 3

    friend void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }
};

class KilledWhileWriting : public ::testing::TestWithParam<Interruption> {};

INSTANTIATE_TEST_SUITE_P(
    Replace, KilledWhileWriting,
    ::testing::Values(Interruption {"kill_nameless", SIGKILL, false, false},
                      Interruption {"term_nameless", SIGTERM, false, false},
                      Interruption {"term_named", SIGTERM, true, false},
                      Interruption {"interrupt_named", SIGINT, true, false},
                      Interruption {"hangup_named", SIGHUP, true, false},
                      Interruption {"term_named_own_handler", SIGTERM, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

extern "C" void end_with_status_3(int)
{
    ::_exit(3);
}

TEST_P(KilledWhileWriting, LeavesTheOldFileAndNothingElse)
{
    const Interruption& interruption = GetParam();
    testing::TempFolder folder;
    const std::string path = folder.file("list.txt");
    testing::write_bytes(path, "the earlier list\r\n");
    const auto before = testing::state_of(path);

    int writing[2];
    ASSERT_EQ(0, ::pipe(writing));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(writing[0]);
        if (interruption.own_handler)
            std::signal(SIGTERM, end_with_status_3);
        platform::use_named_new_files_only(interruption.named_new_file);
        platform::FileReplacement replacement;
        if (replacement.begin(path).result != ReplaceResult::replaced)
            ::_exit(10);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 512; ++i) {
            if (replacement.content().write(block.data(), block.size()))
                ::_exit(11);
            if (i == 4 && ::write(writing[1], "w", 1) != 1)
                ::_exit(12);
        }
        ::pause();
        ::_exit(13);
    }
    ::close(writing[1]);
    char mark = 0;
    ASSERT_EQ(1, ::read(writing[0], &mark, 1));
    ::close(writing[0]);
    ::kill(child, interruption.signal);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    if (interruption.own_handler) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(3, WEXITSTATUS(status));
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(interruption.signal, WTERMSIG(status));
    }
    EXPECT_EQ(std::vector<std::string>{"list.txt"}, names_in(folder.path()));
    EXPECT_EQ(before, testing::state_of(path));
}

TEST(ReplaceFile, WritesIntoAPipeOrADeviceAndReportsItsWriteErrors)
{
    testing::TempFolder folder;
    const std::string fifo = folder.file("list.fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const std::string list(300000, 'l');  // more than a pipe holds
    const auto status = platform::replace_file(fifo, list);
    reader.join();
    EXPECT_EQ(ReplaceResult::replaced, status);
    EXPECT_EQ(list, received);
    struct stat info {};
    ASSERT_EQ(0, ::lstat(fifo.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::vector<std::string>{"list.fifo"}, names_in(folder.path()));

    EXPECT_EQ(ReplaceResult::replaced, platform::replace_file("/dev/null", list));
    ASSERT_EQ(0, ::lstat("/dev/null", &info));
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const auto full = platform::replace_file("/dev/full", list);
    EXPECT_EQ(ReplaceResult::write_failed, full);
    EXPECT_EQ(std::make_error_code(std::errc::no_space_on_device), full.error);
}

TEST(ReplaceFile, ReportsTheSystemsReason)
{
    testing::TempFolder folder;
    const auto into_folder = platform::replace_file(folder.text(), "lost");
    EXPECT_EQ(ReplaceResult::cannot_create, into_folder);
    EXPECT_EQ(std::make_error_code(std::errc::is_a_directory), into_folder.error);
    const auto missing_folder = platform::replace_file(folder.file("missing/list.txt"), "lost");
    EXPECT_EQ(ReplaceResult::cannot_create, missing_folder);
    EXPECT_EQ(std::make_error_code(std::errc::no_such_file_or_directory), missing_folder.error);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// kelmora-convert run under strace on a one-vertex source, in a folder of
// its own.
class ReplaceFileUnderStrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("strace -V >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "strace is not installed";
        testing::write_bytes(source, "1 2 3\r\n");
    }

    testing::TempFolder folder;
    const std::string source = folder.file("source.txt");
};

// The order of the system calls of kelmora-convert writing its output, as
// strace sees them: the new file reaches the disk before it gets its name,
// and the folder after the name is in place.
TEST_F(ReplaceFileUnderStrace, SendsTheNewFileAndThenItsFolderToTheDisk)
{
    const std::string trace = folder.file("trace.txt");
    for (const bool output_exists : {false, true}) {
        SCOPED_TRACE(output_exists ? "replacing" : "creating");
        const std::string output = folder.file("list.akt");
        // LeakSanitizer, in sanitizer builds, cannot stop a traced program.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -o '" + trace + "' -e trace=openat,fsync,linkat,rename,renameat,renameat2 '"
                                    KELMORA_CONVERT_PATH "' akt '" + source + "' -o '" + output + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        if (!output_exists && status != 0)
            GTEST_SKIP() << "strace cannot trace here";
        ASSERT_EQ(0, status);
        std::ifstream in(trace);
        std::vector<std::string> calls;
        for (std::string line; std::getline(in, line);) {
            if (line.find(folder.text()) != std::string::npos || line.starts_with("fsync"))
                calls.push_back(line.substr(0, line.find('(')));
        }
        // the source is opened first; then the new file, its fsync, its
        // name (and the rename over the old file), the folder and its fsync
        const std::vector<std::string> expected_creating = {"openat", "openat", "fsync", "linkat", "openat", "fsync"};
        const std::vector<std::string> expected_replacing = {"openat", "openat", "fsync", "linkat", "linkat",
                                                             "rename", "openat", "fsync"};
        EXPECT_EQ(output_exists ? expected_replacing : expected_creating, calls);
        EXPECT_EQ("  \r\n  \r\n  2  1\r\n", testing::read_bytes(output));
    }
}

// The folder's fsync fails after the new file took the old one's name: the
// output holds the new list, and kelmora-convert says so, that the system did
// not confirm it on disk, and ends with status 1.
TEST_F(ReplaceFileUnderStrace, AFolderThatDoesNotReachTheDiskIsReportedAsUnconfirmed)
{
    const std::string errors = folder.file("errors.txt");
    for (const char* mode : {"", " --passes"}) {
        SCOPED_TRACE(*mode != '\0' ? "passes" : "streaming");
        const std::string output = folder.file("list.akt");
        testing::write_bytes(output, "the earlier list\r\n");
        // The second fsync is the folder's, after the file's own.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e trace=fsync"
                                    " -e inject=fsync:error=EIO:when=2 '" KELMORA_CONVERT_PATH "' akt '" + source
                                    + "' -o '" + output + "'" + mode + " 2>'" + errors + "'";
        const int status = std::system(command.c_str());
        if (status != 0 && testing::read_bytes(output) == "the earlier list\r\n")
            GTEST_SKIP() << "strace cannot trace here";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status));
        EXPECT_EQ("  \r\n  \r\n  2  1\r\n", testing::read_bytes(output));
        EXPECT_EQ("kelmora-convert: File \"" + output + "\" was written and replaced, but the system did not confirm"
                  " that it is on disk (a power cut may still lose it): " + platform::system_error_text(
                      std::make_error_code(std::errc::io_error)) + "\n",
                  testing::read_bytes(errors));
        EXPECT_EQ((std::vector<std::string>{"errors.txt", "list.akt", "source.txt"}), names_in(folder.path()));
    }
}

}  // namespace
}  // namespace kelmora
