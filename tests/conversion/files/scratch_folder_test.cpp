// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/files/scratch_folder.h"

#include "conversion/errors/io_error.h"
#include "conversion/platform/folder_lock.h"
#include "conversion/platform/folders.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kelmora {
namespace {

// These tests follow a scratch folder through its life: made for its owner alone when the first
// file is asked for, made again if it vanishes, and removed with its contents by the destructor.
// They also check the error when it cannot be made, and the clean-up of folders that ended
// programs left behind. That clean-up judges by name prefix, lock file, permissions and kind of
// entry, so the last test prepares entries that each fail one of these and must survive. All the
// work is done in temporary folders of the tests, except for the base that must not exist.
TEST(ScratchFolder, IsCreatedPrivateOnFirstUseAndRemovedAtTheEnd)
{
    testing::TempFolder base;
    std::string folder;
    {
        ScratchFolder scratch(base.path().string());
        EXPECT_TRUE(scratch.folder().empty());
        const std::string path = scratch.file("Vsp.txt");
        folder = scratch.folder();
        EXPECT_EQ(folder + testing::path_separator + "Vsp.txt", path);
#ifndef _WIN32
        struct stat info {};
        ASSERT_EQ(0, ::stat(folder.c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777);
#endif
        testing::write_bytes(path, "left behind");
    }
    EXPECT_FALSE(testing::exists(folder));
}

// A path handed out earlier is no promise that the folder still exists; each call of file() has to
// check and restore it.
TEST(ScratchFolder, IsMadeAgainWhenItDisappears)
{
    testing::TempFolder base;
    ScratchFolder scratch(base.path().string());
    testing::write_bytes(scratch.file("AutoCAD.akt"), "scratch");
    // A cleaner of the temporary folder; on Windows the open lock file keeps
    // the folder, and only its other files go.
    std::error_code ignored;
    // The error is ignored because on Windows the removal cannot finish while the lock file is
    // open.
    std::filesystem::remove_all(testing::native_path(scratch.folder()), ignored);
#ifdef _WIN32
    EXPECT_TRUE(testing::exists(scratch.folder()));
    EXPECT_FALSE(testing::exists(scratch.file("AutoCAD.akt")));
#endif
    // This call must bring the folder back by itself; the checks after it only look at the result.
    const std::string path = scratch.file("AutoCAD.akt");
    EXPECT_TRUE(testing::exists(scratch.folder()));
    EXPECT_EQ(scratch.folder() + testing::path_separator + "AutoCAD.akt", path);
}

// The constructor does not touch the disk, so a bad base shows only at file(). The message names
// the file asked for, not the folder.
TEST(ScratchFolder, ReportsAFolderThatCannotBeMade)
{
    ScratchFolder scratch("/nonexistent/kelmora");
    try {
        scratch.file("AutoCAD.akt");
        FAIL();
    } catch (const PaneFileError& error) {
        EXPECT_STREQ("Unable to create file \"AutoCAD.akt\"", error.what());
    }
}

// A folder left by a program that ended without removing it: made as the
// scratch folder makes it, its lock let go, a scratch file left inside.
std::string abandoned_folder(const std::string& base)
{
    const std::string folder = platform::create_private_folder(base, "kelmora-");
    {
        // The inner block ends the lock before the function returns. A lock still held would make
        // the folder look like that of a running program.
        const platform::FolderLock lock(folder);
        EXPECT_TRUE(lock.held());
    }
    testing::write_bytes(platform::path_in_folder(folder, "Vsp.txt"), "copies of the user's data");
    return folder;
}

TEST(ScratchFolder, AtStartTheFoldersOfProgramsThatNoLongerRunGoAndNoOtherFolder)
{
    testing::TempFolder base;
    testing::TempFolder elsewhere;
    // Holds its lock for the whole test, standing for another running program while the clean-up
    // works in the same base.
    ScratchFolder live(base.text());
    testing::write_bytes(live.file("AutoCAD.akt"), "in use");
    // Set only by the link case, so on Windows it stays empty and the check of the link's target
    // is skipped.
    std::string linked;
    const struct {
        const char* name;
        // Creates the entry when called and returns its path, so building the table itself makes
        // nothing.
        std::function<std::string()> make;
        bool removed;
    } cases[] = {
        {"abandoned", [&] { return abandoned_folder(base.text()); }, true},
        {"in use by a running program", [&] { return live.folder(); }, false},
        {"without a lock file",
         [&] { return platform::create_private_folder(base.text(), "kelmora-"); }, false},
        {"another prefix", [&] { return platform::create_private_folder(base.text(), "kelmorb-"); }, false},
        {"a file of the user's",
         [&] {
             // The name has the prefix, so only being a file and not a folder keeps it.
             const std::string file = base.file("kelmora-notes1");
             testing::write_bytes(file, "the user's notes");
             return file;
         },
         false},
#ifndef _WIN32
        {"open to others",
         [&] {
             // Otherwise a removable folder: the wider mode is the one thing that must save it.
             const std::string folder = abandoned_folder(base.text());
             ::chmod(folder.c_str(), 0755);
             return folder;
         },
         false},
        {"a link to an abandoned folder elsewhere",
         [&] {
             // The link has a matching name and leads to a folder that would itself be removable,
             // so following it would delete data outside the base.
             const std::string link = base.file("kelmora-link12");
             linked = abandoned_folder(elsewhere.text());
             std::filesystem::create_directory_symlink(linked, link);
             return link;
         },
         false},
#endif
    };
    std::vector<std::string> paths;
    // All entries are made first, so that one clean-up meets them side by side.
    for (const auto& c : cases)
        paths.push_back(c.make());

    ScratchFolder::remove_abandoned(base.text());

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // symlink_status looks at the link itself; exists() on the path would follow it and miss a
        // deleted target or a kept link.
        EXPECT_EQ(!cases[i].removed, std::filesystem::exists(std::filesystem::symlink_status(testing::native_path(paths[i]))));
    }
    if (!linked.empty()) {
        EXPECT_TRUE(testing::exists(platform::path_in_folder(linked, "Vsp.txt"))) << "the folder a link points to";
    }
    // The contents are compared too, since file() would quietly make a new folder if the live one
    // had been removed.
    EXPECT_EQ("in use", testing::read_bytes(live.file("AutoCAD.akt")));
}

}  // namespace
}  // namespace kelmora
