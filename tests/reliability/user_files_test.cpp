// SPDX-License-Identifier: GPL-3.0-or-later
// No conversion touches a file of the user's: run in a current folder holding
// files of the scratch names, or links of those names pointing elsewhere, the
// core and kelmora-convert leave every one of them as it was, whether the
// conversion completes or stops. kelmora-convert's private folder is gone
// when it ends, normally or after an error.

#include "child_process.h"
#include "conversion/errors/io_error.h"
#include "conversion_cases.h"
#include "file_state.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace kelmora {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> scratch_names = {"AutoCAD.akt", "AutoCAD_Coords.txt", "AutoCAD_Coords.csv", "Vsp.txt"};

// A current folder with the user's files of the scratch names, another with
// links of those names to files elsewhere (one of them dangling).
class UsersFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(files_folder);
        fs::create_directory(links_folder);
        fs::create_directory(elsewhere);
        for (const auto& name : scratch_names) {
            testing::write_bytes(files_folder + "/" + name, "the user's own " + name + "\r\n");
            if (name != "Vsp.txt")
                testing::write_bytes(elsewhere + "/" + name, "linked " + name + "\r\n");
            fs::create_symlink(elsewhere + "/" + name, links_folder + "/" + name);
        }
        before = snapshot();
    }

    std::map<std::string, testing::FileState> snapshot() const
    {
        std::map<std::string, testing::FileState> states;
        for (const auto& folder : {files_folder, links_folder, elsewhere}) {
            for (const auto& name : scratch_names)
                states[folder + "/" + name] = testing::state_of(folder + "/" + name);
            states[folder] = testing::state_of(folder);
        }
        return states;
    }

    testing::TempFolder work;
    const std::string files_folder = work.file("files");
    const std::string links_folder = work.file("links");
    const std::string elsewhere = work.file("elsewhere");
    std::map<std::string, testing::FileState> before;
};

TEST_F(UsersFolders, TheCoreConversionsLeaveThemAlone)
{
    const auto previous = fs::current_path();
    const PaneText words_only = testing::pane_of({"Команда: СПИСОК"});
    for (const auto& folder : {files_folder, links_folder}) {
        fs::current_path(folder);
        for (const auto& conversion : testing::conversion_cases) {
            ScratchFolder scratch;
            PaneText pane;
            conversion.convert(testing::sample_source(), pane, scratch);
            EXPECT_THROW(conversion.convert(words_only, pane, scratch), IoError);
        }
    }
    fs::current_path(previous);
    EXPECT_EQ(before, snapshot());
}

TEST_F(UsersFolders, KelmoraConvertLeavesThemAloneAndItsPrivateFolderIsGone)
{
    testing::TempFolder temp;
    const std::string sample = work.file("sample.txt");
    const std::string words = work.file("words.txt");
    testing::write_bytes(sample, testing::sample_source().text());
    testing::write_bytes(words, "Итого: 5 всего\r\n");
    for (const auto& folder : {files_folder, links_folder}) {
        for (const char* list : {"akt", "txt", "csv", "clip"}) {
            SCOPED_TRACE(folder + " " + list);
            testing::ProgramRun run;
            run.current_folder = folder;
            run.temp_folder = temp.path().string();
            run.arguments = {list, sample};
            const auto converted = testing::run_program(KELMORA_CONVERT_PATH, run);
            EXPECT_EQ(0, converted.exit_code) << converted.standard_error;
            EXPECT_TRUE(fs::is_empty(temp.path()));

            run.arguments = {list};
            run.standard_input = words;
            const auto stopped = testing::run_program(KELMORA_CONVERT_PATH, run);
            EXPECT_EQ(1, stopped.exit_code);
            EXPECT_EQ("kelmora-convert: Invalid input: fewer than three numbers\nline 1: Итого: 5 всего\n",
                      stopped.standard_error);
            EXPECT_TRUE(fs::is_empty(temp.path()));
        }
    }
    EXPECT_EQ(before, snapshot());
}

}  // namespace
}  // namespace kelmora
