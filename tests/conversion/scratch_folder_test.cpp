// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_folder.h"

#include "io_error.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kelmora {
namespace {

// folder() is empty until file() makes the folder; leaving the inner block destroys the object,
// which must take the folder with it.
TEST(ScratchFolder, IsCreatedPrivateOnFirstUseAndRemovedAtTheEnd)
{
    testing::TempFolder base;
    // Outlives the scratch folder, so that its path can still be looked up once the object is
    // gone.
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
        // A file left inside means that the removal has to cope with a folder that is not empty.
        testing::write_bytes(path, "left behind");
    }
    EXPECT_FALSE(testing::exists(folder));
}

TEST(ScratchFolder, IsMadeAgainWhenItDisappears)
{
    testing::TempFolder base;
    ScratchFolder scratch(base.path().string());
    scratch.file("AutoCAD.akt");
    // Taken away behind the object's back, so the path it remembers no longer exists.
    std::filesystem::remove_all(testing::native_path(scratch.folder()));
    const std::string path = scratch.file("AutoCAD.akt");
    EXPECT_TRUE(testing::exists(scratch.folder()));
    EXPECT_EQ(scratch.folder() + testing::path_separator + "AutoCAD.akt", path);
}

TEST(ScratchFolder, ReportsAFolderThatCannotBeMade)
{
    ScratchFolder scratch("/nonexistent/kelmora");
    try {
        scratch.file("AutoCAD.akt");
        FAIL();
    } catch (const PaneFileError& error) {
        // The message names the file asked for, not the folder that failed.
        EXPECT_STREQ("Unable to create file \"AutoCAD.akt\"", error.what());
    }
}

}  // namespace
}  // namespace kelmora
