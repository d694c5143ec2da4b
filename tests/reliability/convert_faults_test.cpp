// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert's output under faults: a folder in its place, a read-only
// file or folder, a full disk, a file size limit. An error leaves no output
// file and no temporary file beside it, an existing output file byte for byte
// as it was, and no private folder behind; the next run works again.

#include "child_process.h"
#include "conversion/errors/io_error.h"
#include "conversion/files/saved_file.h"
#include "file_state.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sched.h>
#include <unistd.h>

namespace kelmora {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ProgramRun;

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ConvertFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Open to an ordinary user, so that the runs that drop privileges can
        // reach their files.
        ::chmod(work.path().c_str(), 0755);
        ::chmod(temp.path().c_str(), 0777);
        testing::write_bytes(input, testing::sample_source().text());
        ::chmod(input.c_str(), 0644);
        const ProgramResult reference = convert({"akt", input});
        ASSERT_EQ(0, reference.exit_code) << reference.standard_error;
        sample_list = reference.standard_output;
    }

    ProgramResult convert(std::vector<std::string> arguments, testing::ChildLimits limits = {})
    {
        ProgramRun run;
        run.arguments = std::move(arguments);
        run.temp_folder = temp.path().string();
        run.limits = limits;
        return testing::run_program(program, run);
    }

    // A run that must fail with the message, leaving the output's folder as
    // it was and no private folder in TMPDIR; the next run to a fresh name
    // in the same folder writes the list.
    void expect_failure_changes_nothing(const ProgramResult& result, const std::string& message,
                                        const std::string& output_folder, const std::vector<std::string>& names_before)
    {
        EXPECT_EQ(1, result.exit_code);
        EXPECT_EQ("kelmora-convert: " + message + "\n", result.standard_error);
        EXPECT_EQ("", result.standard_output);
        EXPECT_EQ(names_before, names_in(output_folder));
        EXPECT_TRUE(fs::is_empty(temp.path()));
    }

    testing::TempFolder work;
    testing::TempFolder temp;
    const std::string input = work.file("source.txt");
    // The program run; a copy in the work folder where an ordinary user must reach it.
    std::string program = KELMORA_CONVERT_PATH;
    std::string sample_list;
};

// An existing folder as the output is never replaced: it takes one list per
// polyline, beside what it holds.
TEST_F(ConvertFaults, AnOutputPathThatIsAFolderTakesTheListsInside)
{
    const std::string output = work.file("list.akt");
    fs::create_directory(output);
    testing::write_bytes(output + "/inside.txt", "kept");

    EXPECT_EQ(0, convert({"akt", input, "-o", output}).exit_code);
    EXPECT_EQ((std::vector<std::string>{"1.akt", "inside.txt"}), names_in(output));
    EXPECT_EQ(sample_list, testing::read_bytes(output + "/1.akt"));
    EXPECT_EQ("kept", testing::read_bytes(output + "/inside.txt"));
}

// No file stays open for each list: a few hundred polylines go into a folder
// under a limit of 64 open files that the program cannot raise, old lists in
// their places or not, as they do without the limit.
TEST_F(ConvertFaults, ListsIntoAFolderNeedNoOpenFileEach)
{
    std::string source;
    for (int i = 0; i < 300; ++i) {
        source += "                  LWPOLYLINE  Слой: \"0\"\r\n                   Метка = " + std::to_string(1000 + i) + "\r\n"
                  + testing::vertex_line(std::to_string(100 + i) + ".5", std::to_string(200 + i) + ".25") + "\r\n";
    }
    const std::string many = work.file("many.log");
    testing::write_bytes(many, source);
    const std::string unlimited = work.file("unlimited");
    fs::create_directory(unlimited);
    ASSERT_EQ(0, convert({"akt", many, "-o", unlimited + "/"}).exit_code);
    ASSERT_EQ(300u, names_in(unlimited).size());

    for (const bool old_lists : {false, true}) {
        SCOPED_TRACE(old_lists ? "over old lists" : "into an empty folder");
        const std::string limited = work.file("limited");
        fs::create_directory(limited);
        if (old_lists) {
            for (const std::string& name : names_in(unlimited))
                testing::write_bytes(limited + "/" + name, "old list");
        }
        const ProgramResult result = convert({"akt", many, "-o", limited + "/"}, testing::open_file_limit(64));
        EXPECT_EQ(0, result.exit_code) << result.standard_error;
        EXPECT_EQ(names_in(unlimited), names_in(limited));
        for (const std::string& name : names_in(unlimited))
            EXPECT_EQ(testing::read_bytes(unlimited + "/" + name), testing::read_bytes(limited + "/" + name)) << name;
        fs::remove_all(limited);
    }
}

TEST_F(ConvertFaults, AReadOnlyOutputFileOrFolderIsLeftAsItWas)
{
    if (!testing::can_run_as_ordinary_user())
        GTEST_SKIP() << "needs root to run kelmora-convert as an ordinary user";
    // A folder of the ordinary user's with a read-only list in it, and a
    // folder the ordinary user cannot write.
    const std::string own_folder = work.file("own");
    const std::string read_only_file = own_folder + "/list.akt";
    const std::string foreign_folder = work.file("foreign");
    fs::create_directory(own_folder);
    fs::create_directory(foreign_folder);
    testing::write_bytes(read_only_file, "the user's protected list\r\n");
    ::chmod(read_only_file.c_str(), 0444);
    ASSERT_EQ(0, ::chown(own_folder.c_str(), 65534, 65534));
    ASSERT_EQ(0, ::chown(read_only_file.c_str(), 65534, 65534));
    ::chmod(foreign_folder.c_str(), 0755);
    const auto protected_file = testing::state_of(read_only_file);

    // The build folder may be closed to other users (a clone in a private
    // folder), so the ordinary user runs a copy of the program.
    program = work.file("kelmora-convert");
    fs::copy_file(KELMORA_CONVERT_PATH, program);
    ::chmod(program.c_str(), 0755);

    const testing::ChildLimits ordinary_user = testing::ordinary_user();
    for (const std::string& output : {read_only_file, foreign_folder + "/list.akt"}) {
        SCOPED_TRACE(output);
        const std::string folder = fs::path(output).parent_path();
        const auto names = names_in(folder);
        const ProgramResult result = convert({"akt", input, "-o", output}, ordinary_user);
        ASSERT_NE(testing::could_not_start, result.exit_code) << "kelmora-convert is out of an ordinary user's reach";
        expect_failure_changes_nothing(result, "Unable to create file \"" + output + "\": Permission denied", folder, names);
    }
    EXPECT_EQ(protected_file, testing::state_of(read_only_file));

    const std::string next = own_folder + "/next.akt";
    EXPECT_EQ(0, convert({"akt", input, "-o", next}, ordinary_user).exit_code);
    EXPECT_EQ(sample_list, testing::read_bytes(next));
}

TEST_F(ConvertFaults, AFileSizeLimitStopsWithAStreamWriteErrorAndLeavesNoPrivateFolder)
{
    // The signal that a file size limit raises is not fatal: the write fails
    // like one on a full disk and the private folder is still removed.
    const auto names = names_in(work.path());
    const std::string output = work.file("list.txt");
    const ProgramResult result = convert({"txt", input, "-o", output}, testing::file_size_limit(100, true));
    EXPECT_EQ(0, result.signal);
    expect_failure_changes_nothing(result, "Stream write error: File too large (" + output + ")", work.path(), names);
}

// Replacing the output runs out of room: nothing beside it, the old file intact.
TEST(SaveFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    testing::TempFolder work;
    const std::string output = work.file("list.akt");
    testing::write_bytes(output, "the earlier list\r\n");
    const auto before = testing::state_of(output);
    const std::string list(50000, 'x');

    const auto result = testing::run_in_child(testing::file_size_limit(20000), [&] {
        std::string report;
        try {
            save_file(output, list);
            report = "replaced";
        } catch (const PaneFileError& error) {
            report = error.what();
        }
        testing::lift_file_size_limit();
        report += " | " + names_in(work.path()).front() + " " + std::to_string(names_in(work.path()).size());
        report += before == testing::state_of(output) ? " | unchanged" : " | changed";
        save_file(output, list);
        report += testing::read_bytes(output) == list ? " | replaced next time" : " | not replaced next time";
        return report;
    });
    EXPECT_EQ("Stream write error | list.akt 1 | unchanged | replaced next time", result.report);
}

// A real full disk: a small file system, private to the child, holds the output.
TEST_F(ConvertFaults, AFullFileSystemLeavesTheOldOutputAndNoTemporaryFile)
{
    const std::string small_disk = work.file("small-disk");
    fs::create_directory(small_disk);
    const std::string output = small_disk + "/list.txt";
    std::string large_source;
    for (int i = 0; i < 4000; ++i)
        large_source += testing::vertex_line("2252858.7749", "580841.6513") + "\r\n";
    testing::write_bytes(input, large_source);

    const auto result = testing::run_in_child({}, [&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small_disk.c_str(), "tmpfs", 0, "size=128k") != 0)
            return std::string("no small file system");
        testing::write_bytes(output, "the earlier list\r\n");
        const auto before = testing::state_of(output);
        const ProgramResult failed = convert({"txt", input, "-o", output});
        std::string report = std::to_string(failed.exit_code) + " " + failed.standard_error;
        report += "files: " + std::to_string(names_in(small_disk).size());
        report += before == testing::state_of(output) ? ", the old output unchanged" : ", the old output changed";
        report += fs::is_empty(temp.path()) ? ", no private folder" : ", a private folder left";
        testing::write_bytes(input, testing::sample_source().text());
        const ProgramResult next = convert({"akt", input, "-o", output});
        report += next.exit_code == 0 && testing::read_bytes(output) == sample_list ? " | the next run writes"
                                                                                    : " | the next run fails";
        return report;
    });
    if (result.report == "no small file system")
        GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ("1 kelmora-convert: Stream write error: No space left on device (" + output
                  + ")\nfiles: 1, the old output unchanged, no private folder | the next run writes",
              result.report);
}

}  // namespace
}  // namespace kelmora
