// SPDX-License-Identifier: GPL-3.0-or-later
// Many lists replaced in one folder, all or nothing: a request to end the
// program finds either all the old lists or all the new ones and no new file
// left behind; what a run killed while renaming leaves goes with the next run.

#include "conversion/platform/replace_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmora {
namespace {

namespace fs = std::filesystem;
using platform::ReplaceResult;

constexpr int list_count = 40;

// Every entry of the folder and what it holds; a folder shows as such.
std::map<std::string, std::string> entries_of(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries[entry.path().filename().string()] =
            entry.is_directory() ? "a folder" : testing::read_bytes(entry.path().string());
    return entries;
}

std::map<std::string, std::string> lists_saying(const std::string& text)
{
    std::map<std::string, std::string> lists;
    for (int i = 0; i < list_count; ++i)
        lists[std::to_string(i) + ".akt"] = text + " " + std::to_string(i);
    return lists;
}

bool add_lists(platform::FolderReplacement& replacement, const std::string& text)
{
    for (const auto& [name, bytes] : lists_saying(text)) {
        if (replacement.add(name, bytes).result != ReplaceResult::replaced)
            return false;
    }
    return true;
}

int signal_at_first_rename = 0;

void raise_signal_at_first_rename()
{
    ::raise(signal_at_first_rename);
}

// Replaces the folder's lists by new ones in a child that gets `signal`
// before the renaming starts or at its first rename; the child's wait status.
int replace_in_child(const std::string& folder, int signal, bool at_first_rename)
{
    const pid_t child = ::fork();
    if (child == 0) {
        platform::FolderReplacement replacement(folder);
        if (!add_lists(replacement, "new"))
            ::_exit(10);
        if (at_first_rename) {
            signal_at_first_rename = signal;
            platform::call_after_first_folder_rename(raise_signal_at_first_rename);
        } else {
            ::raise(signal);
        }
        replacement.commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(FolderReplacement, ARequestToEndFindsAllListsOldOrAllNewAndLeavesNoNewFile)
{
    const struct {
        const char* name;
        int signal;
        bool at_first_rename;
        const char* lists_after;
    } cases[] = {
        {"Ctrl+C before the renaming", SIGINT, false, "old"},
        {"Ctrl+C at the first rename", SIGINT, true, "new"},
        {"SIGTERM at the first rename", SIGTERM, true, "new"},
        {"SIGHUP at the first rename", SIGHUP, true, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        for (const auto& [name, bytes] : lists_saying("old"))
            testing::write_bytes(folder.file(name), bytes);

        const int status = replace_in_child(folder.text(), c.signal, c.at_first_rename);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(c.signal, WTERMSIG(status));
        EXPECT_EQ(lists_saying(c.lists_after), entries_of(folder.path()));
    }
}

TEST(FolderReplacement, TheNextRunRemovesWhatAKilledRunLeft)
{
    testing::TempFolder folder;
    for (const auto& [name, bytes] : lists_saying("old"))
        testing::write_bytes(folder.file(name), bytes);
    const int status = replace_in_child(folder.text(), SIGKILL, true);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(SIGKILL, WTERMSIG(status));
    // The killed run's private folder, with the new files not yet renamed.
    ASSERT_EQ(list_count + 1, static_cast<int>(entries_of(folder.path()).size()));

    platform::FolderReplacement next(folder.text());
    ASSERT_TRUE(add_lists(next, "next"));
    EXPECT_EQ(ReplaceResult::replaced, next.commit().status.result);
    EXPECT_EQ(lists_saying("next"), entries_of(folder.path()));
}

}  // namespace
}  // namespace kelmora
