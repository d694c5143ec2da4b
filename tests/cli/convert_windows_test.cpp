// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert.exe run as a Windows user or script runs it: file names
// from the UTF-16 command line, lists through files and pipes byte for byte,
// and the errors a user meets with files on Windows.

#include "sample_source.h"
#include "temp_folder.h"
#include "windows_files.h"
#include "windows_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

namespace kelmora {
namespace {

using testing::HeldFile;
using testing::ProcessOutcome;
using testing::read_bytes;
using testing::set_read_only;
using testing::wide;
using testing::write_bytes;

// The build passes a path of the build machine; under wine its root is drive Z:.
std::string windows_path(std::string path)
{
    if (path.starts_with('/'))
        path.insert(0, "Z:");
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// kelmora-convert's message followed by the system's reason, in Windows' own
// words, on one line.
::testing::AssertionResult says_with_reason(const std::string& err, const std::string& message)
{
    const std::string start = "kelmora-convert: " + message + ": ";
    if (err.starts_with(start) && err.size() > start.size() + 1 && err.ends_with("\n")
        && err.find('\n') == err.size() - 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "standard error: " << err;
}

class ConvertOnWindows : public ::testing::Test {
protected:
    ProcessOutcome run(const std::vector<std::string>& arguments, std::string_view input = {})
    {
        return testing::run_process(windows_path(KELMORA_CONVERT_PATH), arguments, input,
                                    {{"TMP", temp}, {"TEMP", temp}});
    }

    void SetUp() override
    {
        ASSERT_TRUE(::CreateDirectoryW(wide(temp).c_str(), nullptr));
        write_bytes(sample, testing::sample_source().text());
    }

    void TearDown() override
    {
        // every run removes its private scratch folder from the temporary folder
        EXPECT_TRUE(std::filesystem::is_empty(testing::native_path(temp)));
    }

    testing::TempFolder folder;
    const std::string temp = folder.file("temp");
    const std::string sample = folder.file("вершины.txt");
};

TEST_F(ConvertOnWindows, WritesTheWorkedExamplesThroughFilesAndPipes)
{
    const struct {
        const char* kind;
        std::string_view list;
    } cases[] = {
        {"akt", testing::sample_mapcad_list},
        {"clip", testing::sample_mapcad_list.substr(8)},
        {"txt", testing::sample_numbered_list},
        {"csv", testing::sample_spreadsheet_list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string output = folder.file(std::string("список.") + c.kind);
        ProcessOutcome outcome = run({c.kind, sample, "-o", output});
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ("", outcome.out);
        EXPECT_EQ(c.list, read_bytes(output));

        outcome = run({c.kind}, testing::sample_source().text());
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ(c.list, outcome.out);
        EXPECT_EQ("", outcome.err);

        outcome = run({c.kind, "-", "-o", output}, testing::sample_source().text());
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ(c.list, read_bytes(output));

        outcome = run({c.kind, sample, "-o", "-"});
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ(c.list, outcome.out);
    }
}

// A folder named with Windows' separator, or without one, gets one list per
// polyline; a refused polyline leaves it as it was.
TEST_F(ConvertOnWindows, WritesOneListPerPolylineIntoAFolder)
{
    const std::string polyline = "   LWPOLYLINE  Слой: \"0\"\r\n   Метка = 2a3\r\n" + testing::sample_source().text();
    const std::string second = "   LWPOLYLINE  Layer: \"0\"\r\n   Handle = 2C4\r\n" + testing::vertex_line("1", "2") + "\r\n";
    const std::string lists = folder.file("списки");
    ASSERT_TRUE(::CreateDirectoryW(wide(lists).c_str(), nullptr));
    for (const std::string& output : {windows_path(lists) + "\\", lists}) {
        SCOPED_TRACE(output);
        const ProcessOutcome outcome = run({"akt", "-", "-o", output}, polyline + second);
        EXPECT_EQ(0, outcome.status) << outcome.err;
        EXPECT_EQ("", outcome.err);
        EXPECT_EQ(testing::sample_mapcad_list, read_bytes(lists + "/2a3.akt"));
        EXPECT_EQ("  \r\n  \r\n  2  1\r\n", read_bytes(lists + "/2C4.akt"));
    }
    write_bytes(lists + "/2C4.akt", "the user's list");
    const ProcessOutcome refused =
        run({"akt", "-", "-o", lists}, second + polyline + "   центр  X=1.5  Y=2  Z=0\r\n");
    EXPECT_EQ(1, refused.status);
    EXPECT_TRUE(refused.err.starts_with("kelmora-convert: polyline 2a3: Invalid input: an arc's centre")) << refused.err;
    EXPECT_EQ("the user's list", read_bytes(lists + "/2C4.akt"));
}

// A link named like a list in the folder is replaced by the list as a plain
// file, never followed: what it points to keeps its content.
TEST_F(ConvertOnWindows, AFolderReplacesALinkNamedLikeAListAndLeavesWhatItPointsTo)
{
    const std::string lists = folder.file("списки");
    const std::string outside = folder.file("чужой.akt");
    const std::string link = lists + "\\2C4.akt";
    ASSERT_TRUE(::CreateDirectoryW(wide(lists).c_str(), nullptr));
    write_bytes(outside, "the user's file");
    if (!::CreateSymbolicLinkW(wide(link).c_str(), wide(outside).c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "this user may not make symbolic links";
    const std::string polyline = "   LWPOLYLINE  Layer: \"0\"\r\n   Handle = 2C4\r\n" + testing::vertex_line("1", "2") + "\r\n";
    const ProcessOutcome outcome = run({"akt", "-", "-o", lists}, polyline);
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ(0u, ::GetFileAttributesW(wide(link).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ("  \r\n  \r\n  2  1\r\n", read_bytes(link));
    EXPECT_EQ("the user's file", read_bytes(outside));
}

// A run killed before its lists have their names leaves them in its private
// folder inside the folder; the next run into that folder removes it.
TEST_F(ConvertOnWindows, TheNextRunRemovesWhatAKilledRunLeftInAFolder)
{
    const std::string lists = folder.file("списки");
    ASSERT_TRUE(::CreateDirectoryW(wide(lists).c_str(), nullptr));
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(testing::native_path(lists)),
                             std::filesystem::directory_iterator());
    };
    testing::StartedProcess convert(windows_path(KELMORA_CONVERT_PATH), {"akt", "-o", lists},
                                    {{"TMP", temp}, {"TEMP", temp}});
    ASSERT_TRUE(convert.started());
    std::string source;
    for (int i = 0; i < 200; ++i)
        source += "   LWPOLYLINE  Layer: \"0\"\r\n   Handle = " + std::to_string(1000 + i) + "\r\n"
                  + testing::vertex_line("1", "2") + "\r\n";
    convert.feed(source);
    // The private folder appears while the lists are written; standard input
    // stays open, so the run waits for more.
    while (entries() == 0)
        ::Sleep(10);
    convert.kill();
    EXPECT_EQ(1, entries());

    const std::string polyline = "   LWPOLYLINE  Layer: \"0\"\r\n   Handle = 2C4\r\n" + testing::vertex_line("1", "2") + "\r\n";
    const ProcessOutcome outcome = run({"akt", "-", "-o", lists}, polyline);
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ(1, entries());
    EXPECT_EQ("  \r\n  \r\n  2  1\r\n", read_bytes(lists + "\\2C4.akt"));
}

TEST_F(ConvertOnWindows, PassesAByte26AndLoneLineEndsOfStandardInputUnchanged)
{
    // In text mode the C library would stop at the byte 26, so that the text
    // after it, which the converter refuses to lose, would never reach it;
    // and it would turn LF into CR LF.
    const std::string vertices = testing::vertex_line("1", "2") + "\n" + testing::vertex_line("3", "4") + "\r\x1A";
    ProcessOutcome outcome = run({"akt"}, vertices + testing::vertex_line("5", "6") + "\r\n");
    EXPECT_EQ(1, outcome.status);
    EXPECT_NE(std::string::npos, outcome.err.find("Invalid input: text after a Ctrl+Z (byte 26)")) << outcome.err;
    EXPECT_NE(std::string::npos, outcome.err.find("\nline 3: \\x1A")) << outcome.err;

    outcome = run({"akt"}, vertices + "\r\n");
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ("  \r\n  \r\n  2  1\r\n  4  3\r\n", outcome.out);
}

TEST_F(ConvertOnWindows, ReportsFilesItCannotUseAndLeavesThemAlone)
{
    const std::string held = folder.file("открыт.akt");
    const std::string missing_folder = folder.file("нет папки\\список.akt");
    write_bytes(held, "the user's list");
    ProcessOutcome outcome;

    {
        // another program holds the output open without letting others write
        const HeldFile other(held, GENERIC_READ, FILE_SHARE_READ);
        outcome = run({"txt", sample, "-o", held});
        EXPECT_EQ(1, outcome.status);
        EXPECT_TRUE(says_with_reason(outcome.err, "Unable to create file \"" + held + "\""));
    }
    EXPECT_EQ("the user's list", read_bytes(held));

    outcome = run({"csv", sample, "-o", missing_folder});
    EXPECT_EQ(1, outcome.status);
    EXPECT_TRUE(says_with_reason(outcome.err, "Unable to create file \"" + missing_folder + "\""));

    outcome = run({"csv", folder.file("нет папки\\вершины.txt")});
    EXPECT_EQ(1, outcome.status);
    EXPECT_TRUE(says_with_reason(outcome.err, "Unable to open file \"" + folder.file("нет папки\\вершины.txt") + "\""));
    EXPECT_EQ("", outcome.out);

    {
        // another program is writing the input
        const HeldFile other(sample, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        outcome = run({"akt", sample});
        EXPECT_EQ(1, outcome.status);
        EXPECT_TRUE(says_with_reason(outcome.err, "Unable to open file \"" + sample + "\""));
    }

    // no temporary file is left beside the outputs
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"temp", "вершины.txt", "открыт.akt"}), names);
}

TEST_F(ConvertOnWindows, LeavesAReadOnlyOutputAlone)
{
    if (!testing::read_only_is_enforced(folder.text()))
        GTEST_SKIP() << "this user may write read-only files (wine run by root)";
    const std::string read_only = folder.file("только чтение.akt");
    write_bytes(read_only, "the user's list");
    set_read_only(read_only, true);
    const ProcessOutcome outcome = run({"akt", sample, "-o", read_only});
    EXPECT_EQ(1, outcome.status);
    EXPECT_TRUE(says_with_reason(outcome.err, "Unable to create file \"" + read_only + "\""));
    set_read_only(read_only, false);
    EXPECT_EQ("the user's list", read_bytes(read_only));
}

TEST_F(ConvertOnWindows, AnInvalidSourceWritesNothing)
{
    const std::string output = folder.file("список.akt");
    const ProcessOutcome outcome = run({"akt", "-o", output}, "Команда: _list\r\n");
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("kelmora-convert: Invalid input: the text holds no vertex\n", outcome.err);
    EXPECT_FALSE(testing::exists(output));
}

TEST_F(ConvertOnWindows, KilledWhileWritingLeavesTheOldOutputAndNothingElse)
{
    const std::string output = folder.file("список.txt");
    write_bytes(output, "the user's list");
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
        std::sort(found.begin(), found.end());
        return found;
    };
    const auto before = names();
    testing::StartedProcess convert(windows_path(KELMORA_CONVERT_PATH), {"txt", "-o", output},
                                    {{"TMP", temp}, {"TEMP", temp}});
    ASSERT_TRUE(convert.started());
    std::string source;
    for (int i = 0; i < 2000; ++i)
        source += testing::sample_source().text();
    convert.feed(source);
    // The new list's file appears beside the old one while it is written.
    while (names().size() == before.size())
        ::Sleep(10);
    convert.kill();
    EXPECT_EQ(before, names());
    EXPECT_EQ("the user's list", read_bytes(output));
}

TEST(WindowsCommandLine, QuotesArgumentsAsTheSystemSplitsThem)
{
    const std::vector<std::wstring> arguments{L"akt", L"C:\\Мои файлы\\list.txt", L"a \"b\"", L"end\\", L""};
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(testing::command_line_of(arguments).c_str(), &count);
    ASSERT_NE(nullptr, split);
    EXPECT_EQ(arguments, std::vector<std::wstring>(split, split + count));
    ::LocalFree(split);
}

}  // namespace
}  // namespace kelmora
