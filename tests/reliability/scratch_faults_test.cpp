// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the scratch folder and its files: a base that is not a folder or
// cannot be written, the folder removed or replaced between conversions, a
// full disk while a scratch file is written. Each stops with its error,
// loses nothing, and the next conversion works again.

#include "child_process.h"
#include "conversion/errors/io_error.h"
#include "conversion_cases.h"
#include "file_state.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmora {
namespace {

using testing::conversion_cases;
using testing::ConversionCase;
namespace fs = std::filesystem;

// Every test here runs conversions through outcome_of, which turns an error into text, so a
// stopped conversion and a completed one are compared in the same way. The pane often starts with
// earlier_list, which shows whether a failed conversion left its text alone. After the fault is
// lifted, the same ScratchFolder and pane are used again, because recovery must not depend on a
// fresh object. Faults that restrict a whole process, such as lost privileges or a file size
// limit, are set up in a child that returns its findings as one report string for the parent to
// compare.
constexpr const char* earlier_list = "an earlier list\r\n";

// "message" of the error a conversion stops with, or "completed".
std::string outcome_of(const ConversionCase& conversion, const PaneText& source, PaneText& pane, ScratchFolder& folder)
{
    // An IoError is reported with its number in front, as in "101 Disk Full", a PaneFileError by
    // its message alone. An exception of an unrelated type passes through and fails the test.
    try {
        conversion.convert(source, pane, folder);
        return "completed";
    } catch (const IoError& error) {
        return std::to_string(error.code()) + " " + error.what();
    } catch (const PaneFileError& error) {
        return error.what();
    }
}

std::string unable_to_create(std::string_view name)
{
    // The view is copied into a string first because a string literal and a string_view cannot be
    // joined with +.
    return "Unable to create file \"" + std::string(name) + "\"";
}

TEST(ScratchFaults, ABaseThatIsAFileStopsAtTheFirstStepAndTheNextConversionWorksOnceItIsAFolder)
{
    const PaneText source = testing::sample_source();
    for (const ConversionCase& conversion : conversion_cases) {
        SCOPED_TRACE(conversion.list);
        testing::TempFolder work;
        const std::string base = work.file("base");
        testing::write_bytes(base, "the user's own file");
        // Construction stands outside outcome_of, so it must not throw on a bad base: the error is
        // expected from the first conversion.
        ScratchFolder folder(base);
        PaneText pane(earlier_list);

        EXPECT_EQ(unable_to_create(conversion.scratch_file), outcome_of(conversion, source, pane, folder));
        EXPECT_EQ(earlier_list, pane.text());
        EXPECT_EQ("the user's own file", testing::read_bytes(base));

        // The file has to go first, since a directory cannot be created under a name that a file
        // holds.
        fs::remove(base);
        fs::create_directory(base);
        EXPECT_EQ("completed", outcome_of(conversion, source, pane, folder));
        EXPECT_EQ(testing::reference_list(conversion, source), pane.text());
    }
}

TEST(ScratchFaults, ABaseThatCannotBeWrittenStopsAtTheFirstStepAndTheNextConversionWorksOnceItCanBe)
{
    testing::TempFolder work;
    const std::string base = work.file("read-only");
    fs::create_directory(base);
    ::chmod(work.path().c_str(), 0755);
    ::chmod(base.c_str(), 0555);
    // Root may write to a folder whatever its mode bits say, so mode 0555 stops the conversion
    // only when the child runs as an ordinary user.
    const bool as_ordinary_user = testing::can_run_as_ordinary_user();
    if (as_ordinary_user) {
        // Only its owner or root may change a folder's mode. The child gives up root and still has
        // to switch base between 0555 and 0755, so base is handed over to it.
        ASSERT_EQ(0, ::chown(base.c_str(), 65534, 65534));
    }

    const auto result = testing::run_in_child(testing::ordinary_user(as_ordinary_user), [&] {
        const PaneText source = testing::sample_source();
        std::string report;
        for (const ConversionCase& conversion : conversion_cases) {
            {
                // The folder lives in this inner block so that its destructor runs while base is
                // still writable. Were base set back to 0555 first, the private folder could not
                // be removed and base would not end up empty.
                ScratchFolder folder(base);
                PaneText pane(earlier_list);
                report += outcome_of(conversion, source, pane, folder) + " | " + pane.text();
                ::chmod(base.c_str(), 0755);
                report += outcome_of(conversion, source, pane, folder) + " | ";
                report += pane.text() == testing::reference_list(conversion, source) ? "the list\n" : "another list\n";
            }
            ::chmod(base.c_str(), 0555);
        }
        return report;
    });
    // Checked before the report, so that a child that could not change its user is not mistaken
    // for a failed conversion.
    ASSERT_NE(testing::could_not_drop_privileges, result.exit_code);
    // The three parts follow the order of conversion_cases. The line break after the first half of
    // each part comes from earlier_list itself.
    EXPECT_EQ(unable_to_create("AutoCAD.akt") + " | " + earlier_list + "completed | the list\n" +
                  unable_to_create("AutoCAD_Coords.txt") + " | " + earlier_list + "completed | the list\n" +
                  unable_to_create("AutoCAD_Coords.csv") + " | " + earlier_list + "completed | the list\n",
              result.report);
    EXPECT_TRUE(fs::is_empty(base));
}

TEST(ScratchFaults, TheFolderRemovedOrReplacedBetweenConversionsIsMadeAgainPrivately)
{
    const PaneText source = testing::sample_source();
    testing::TempFolder work;
    const std::string users_folder = work.file("users");
    fs::create_directory(users_folder);
    testing::write_bytes(users_folder + "/AutoCAD.akt", "the user's own list");
    const auto users_file = testing::state_of(users_folder + "/AutoCAD.akt");

    for (const ConversionCase& conversion : conversion_cases) {
        SCOPED_TRACE(conversion.list);
        const std::string expected = testing::reference_list(conversion, source);
        ScratchFolder folder(work.path().string());
        PaneText pane;
        conversion.convert(source, pane, folder);

        // The folder vanishes without the ScratchFolder object being told, so the next conversion
        // has to notice that by itself.
        fs::remove_all(folder.folder());
        pane.clear();
        conversion.convert(source, pane, folder);
        EXPECT_EQ(expected, pane.text());

        // Someone puts a link to a folder of theirs where the private folder was.
        const std::string old_folder = folder.folder();
        fs::remove_all(old_folder);
        // The link's target holds an AutoCAD.akt, so a conversion that followed the link would
        // overwrite the user's list.
        fs::create_directory_symlink(users_folder, old_folder);
        pane.clear();
        conversion.convert(source, pane, folder);
        EXPECT_EQ(expected, pane.text());
        EXPECT_NE(old_folder, folder.folder());
        struct stat info {};
        // lstat does not follow links, so a link to a folder would fail the S_ISDIR check below.
        ASSERT_EQ(0, ::lstat(folder.folder().c_str(), &info));
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(0700u, info.st_mode & 0777);
        // This removes the link and not the folder it points to. Left in place, it would show up
        // as a second entry in the final listing.
        fs::remove(old_folder);
    }
    EXPECT_EQ(users_file, testing::state_of(users_folder + "/AutoCAD.akt"));
    // Only the user's folder remains: each ScratchFolder removed its private folder when its loop
    // pass ended.
    EXPECT_EQ(std::vector<fs::path>{users_folder}, std::vector<fs::path>(fs::directory_iterator(work.path()), {}));
}

// A source of n vertex lines "1 2 3": small scratch files, a Vsp.txt of 30
// bytes a line.
PaneText short_vertex_lines(int count)
{
    // A line takes 7 bytes: five characters, then CR and LF.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "1 2 3\r\n";
    return PaneText(text);
}

TEST(ScratchFaults, AFullDiskWhileWritingAPaneToAScratchFileIsAStreamWriteError)
{
    const PaneText source = short_vertex_lines(5000);  // 35,000 bytes
    constexpr long limit = 20000;
    for (const ConversionCase& conversion : conversion_cases) {
        SCOPED_TRACE(conversion.list);
        testing::TempFolder work;
        // The limit holds for a whole process, so it is set in a child and the test program itself
        // can go on writing.
        const auto result = testing::run_in_child(testing::file_size_limit(limit), [&] {
            ScratchFolder folder(work.path().string());
            PaneText pane(earlier_list);
            std::string report = outcome_of(conversion, source, pane, folder) + " | " + pane.text();
            // The size is read before the second conversion writes the file anew. The system
            // accepts bytes up to the limit and refuses the rest, which leaves exactly 20000.
            report += std::to_string(fs::file_size(folder.file(conversion.scratch_file))) + " bytes | ";
            testing::lift_file_size_limit();
            report += outcome_of(conversion, source, pane, folder) + " | ";
            report += pane.text() == testing::reference_list(conversion, source) ? "the list" : "another list";
            return report;
        });
        EXPECT_EQ(std::string("Stream write error | ") + earlier_list + "20000 bytes | completed | the list",
                  result.report);
    }
}

TEST(ScratchFaults, AFullDiskWhileWritingTheRoundedListIsDiskFull)
{
    const PaneText source = short_vertex_lines(5000);  // Vsp.txt would take 150,004 bytes
    testing::TempFolder work;
    // The limit lies between the two files: the 35,000 bytes of the pane's scratch file fit below
    // 80000, the 150,004 of Vsp.txt do not. The error therefore comes from the later step.
    const auto result = testing::run_in_child(testing::file_size_limit(80000), [&] {
        ScratchFolder folder(work.path().string());
        PaneText pane(earlier_list);
        std::string report = outcome_of(conversion_cases[0], source, pane, folder) + " | ";
        // Unlike in the test above, the earlier list is already gone when this error comes, so the
        // report describes the new lines.
        report += std::to_string(pane.line_count()) + " lines, the first \"" + pane.text().substr(0, 8) + "\" | ";
        report += "Vsp.txt " + std::to_string(fs::file_size(folder.file("Vsp.txt"))) + " bytes | ";
        testing::lift_file_size_limit();
        report += outcome_of(conversion_cases[0], source, pane, folder) + " | ";
        report += pane.text() == testing::reference_list(conversion_cases[0], source) ? "the list" : "another list";
        return report;
    });
    // The MapCad pane keeps the indented lines of pass 3; Vsp.txt stays incomplete.
    EXPECT_EQ("101 Disk Full | 5000 lines, the first \"    2  1\" | Vsp.txt 80000 bytes | completed | the list",
              result.report);
}

// A program killed with SIGKILL cannot remove its scratch folder: the next
// start does, and only once the program no longer runs.
TEST(ScratchFaults, TheFolderOfAKilledProgramGoesAtTheNextStart)
{
    testing::TempFolder base;
    // The private folder's path is known only in the child, which sends it through this pipe.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t child = ::fork();
    ASSERT_LE(0, child);
    if (child == 0) {
        ::close(ready[0]);
        ScratchFolder folder(base.path().string());
        PaneText pane;
        conversion_cases[0].convert(testing::sample_source(), pane, folder);
        const std::string& path = folder.folder();
        // Sent only after the conversion, so once the path arrives the parent can rely on Vsp.txt
        // being there.
        [[maybe_unused]] const auto written = ::write(ready[1], path.data(), path.size());
        ::close(ready[1]);
        // The child must stay alive with its ScratchFolder undestroyed until it is killed. The
        // loop is there because pause returns after a handled signal.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    std::string folder(4096, '\0');
    // The parent has closed its own writing end, so if the child dies early this returns 0 and the
    // assertion below fails instead of the read waiting forever.
    const ssize_t length = ::read(ready[0], folder.data(), folder.size());
    ::close(ready[0]);
    ASSERT_LT(0, length);
    folder.resize(static_cast<std::size_t>(length));

    ScratchFolder::remove_abandoned(base.path().string());
    EXPECT_TRUE(fs::exists(fs::path(folder) / "Vsp.txt")) << "the program still runs";

    ::kill(child, SIGKILL);
    // Waiting makes sure that the child has ended before the second remove_abandoned looks for its
    // folder.
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL runs no destructors, so the folder outlives its program.
    EXPECT_TRUE(fs::exists(folder));
    ScratchFolder::remove_abandoned(base.path().string());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(base.path()));
}

}  // namespace
}  // namespace kelmora
