// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the platform layer: UTF-16 names, share modes, the
// temporary folder, replacing a file, and the error numbers with their codes.

#include "conversion/errors/io_error.h"
#include "conversion/errors/system_error_codes.h"
#include "conversion/files/scratch_folder.h"
#include "conversion/files/text_file.h"
#include "conversion/passes/pass_conversion.h"
#include "conversion/platform/folders.h"
#include "conversion/platform/replace_file.h"
#include "conversion/platform/system_error.h"
#include "conversion/platform/win32/windows_error.h"
#include "conversion/text/pane_text.h"
#include "sample_source.h"

#include "io_error_code.h"
#include "temp_folder.h"
#include "windows_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace kelmora {
namespace {

using testing::HeldFile;
using testing::code_of;
using testing::TempFolder;
using testing::open_error;
using testing::read_bytes;
using testing::set_read_only;
using testing::wide;
using testing::write_bytes;

// An open with this mode objects to no access another handle already has, so a refusal comes from
// the other handle's share mode.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Returns an empty string when nothing is thrown, so comparing with an expected message also fails
// if the operation wrongly succeeds.
std::string message_of(auto&& operation)
{
    try {
        operation();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// The names come in the order the file system lists them, so a caller expecting several has to
// sort. A folder that cannot be listed gives an empty result, the same as an empty folder.
std::vector<std::wstring> names_in(const std::string& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const HANDLE listing = ::FindFirstFileW((wide(folder) + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled in the first entry, so the body runs before the next one
    // is fetched.
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
    return names;
}

bool folder_exists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    // The failure value has all bits set, the directory bit included, so it must be ruled out
    // first or a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The numbers with a portable meaning become the generic values whose codes
// are theirs; every other number stays in the system category, for the
// core's rule (text_file_test.cpp).
TEST(WindowsSystemErrors, MapOnceToTheCodesOfTheTextFileRules)
{
    const auto windows = [](int number) { return std::error_code(number, std::system_category()); };
    // Each row gives the Windows number, the error it maps to and the code derived from that
    // error. Different errors may share a code: access denied, a sharing violation and a folder
    // that is not empty all give 5. Numbers left in the system category mostly keep their value as
    // the code, but 19 gives 150 and 31 gives 162. ERROR_ALREADY_EXISTS is mapped to a generic
    // value while the similar ERROR_FILE_EXISTS stays 80.
    const struct {
        DWORD number;
        std::error_code error;
        int code;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, std::make_error_code(std::errc::no_such_file_or_directory), 2},
        {ERROR_PATH_NOT_FOUND, std::make_error_code(std::errc::not_a_directory), 3},
        {ERROR_TOO_MANY_OPEN_FILES, std::make_error_code(std::errc::too_many_files_open), 4},
        {ERROR_ACCESS_DENIED, std::make_error_code(std::errc::permission_denied), 5},
        {ERROR_INVALID_HANDLE, std::make_error_code(std::errc::bad_file_descriptor), 6},
        {ERROR_SHARING_VIOLATION, std::make_error_code(std::errc::device_or_resource_busy), 5},
        {ERROR_DISK_FULL, std::make_error_code(std::errc::no_space_on_device), 101},
        {ERROR_DIR_NOT_EMPTY, std::make_error_code(std::errc::directory_not_empty), 5},
        {ERROR_ALREADY_EXISTS, std::make_error_code(std::errc::file_exists), 5},
        {ERROR_INVALID_DRIVE, windows(15), 15},
        {ERROR_WRITE_PROTECT, windows(19), 150},
        {ERROR_GEN_FAILURE, windows(31), 162},
        {ERROR_NOT_SAME_DEVICE, windows(17), 17},
        {ERROR_NO_MORE_FILES, windows(18), 18},
        {ERROR_LOCK_VIOLATION, windows(33), 33},
        {ERROR_FILE_EXISTS, windows(80), 80},
        {ERROR_INVALID_NAME, windows(123), 123},
    };
    for (const auto& [number, error, code] : cases) {
        // Error codes are equal only if category and value both match, so a right number in the
        // wrong category fails here.
        EXPECT_EQ(error, platform::windows_error(number)) << number;
        EXPECT_EQ(code, io_code_from_system_error(platform::windows_error(number))) << number;
        // the message stays Windows' own, also for a generic value
        const std::string text = platform::system_error_text(platform::windows_error(number));
        EXPECT_EQ(platform::system_error_text(windows(static_cast<int>(number))), text) << number;
        EXPECT_FALSE(text.empty() || text.ends_with(".")) << number << ": " << text;
    }
    // Success has to become an error code that tests false, since callers take a true one as
    // failure.
    EXPECT_FALSE(platform::windows_error(ERROR_SUCCESS));
    EXPECT_EQ("Unknown Run-Time error : 150", io_error_message(io_code_from_system_error(platform::windows_error(19))));
    // a value of the C library's own, such as errno, has the C library's words
    EXPECT_EQ(std::generic_category().message(EDOM), platform::system_error_text(std::error_code(EDOM, std::generic_category())));
}

TEST(WindowsSystemErrors, ComeFromTheSystemMappedOnce)
{
    TempFolder folder;
    const std::string missing = folder.file("missing.txt");
    const std::string in_missing_folder = folder.file("no folder\\list.txt");
    const std::string held = folder.file("held.txt");
    write_bytes(held, "kept");

    // platform::File returns its error, while TextFile below throws and code_of turns the
    // exception into the number.
    platform::File file;
    EXPECT_EQ(platform::windows_error(ERROR_FILE_NOT_FOUND),
              file.open(missing, platform::FileAccess::read, platform::FileSharing::others_read));
    // A missing folder is told apart from a missing file: ERROR_PATH_NOT_FOUND leads to code 3,
    // ERROR_FILE_NOT_FOUND to code 2.
    EXPECT_EQ(platform::windows_error(ERROR_PATH_NOT_FOUND),
              file.open(in_missing_folder, platform::FileAccess::write, platform::FileSharing::others_read));
    {
        // Share mode 0 admits no other handle, so even an open that would have been allowed on its
        // own is refused until this block ends.
        const HeldFile other(held, GENERIC_READ, 0);
        EXPECT_EQ(platform::windows_error(ERROR_SHARING_VIOLATION),
                  file.open(held, platform::FileAccess::write, platform::FileSharing::others_read));
    }

    TextFile text(missing);
    EXPECT_EQ(2, code_of([&] { text.open_for_reading(); }));
    EXPECT_EQ(2, code_of([&] { text.erase(); }));
    TextFile text_in_missing_folder(in_missing_folder);
    EXPECT_EQ(3, code_of([&] { text_in_missing_folder.open_for_reading(); }));
    EXPECT_EQ(3, code_of([&] { text_in_missing_folder.open_for_writing(); }));
    EXPECT_EQ(3, code_of([&] { text_in_missing_folder.erase(); }));
}

TEST(WindowsSystemErrors, AReadOnlyFileIsAccessDenied)
{
    TempFolder folder;
    if (!testing::read_only_is_enforced(folder.text()))
        GTEST_SKIP() << "this user may write read-only files (wine run by root)";
    const std::string path = folder.file("read-only.txt");
    write_bytes(path, "kept");
    set_read_only(path, true);
    platform::File file;
    EXPECT_EQ(platform::windows_error(ERROR_ACCESS_DENIED),
              file.open(path, platform::FileAccess::write, platform::FileSharing::others_read));
    TextFile text(path);
    EXPECT_EQ(5, code_of([&] { text.open_for_writing(); }));
    EXPECT_EQ(5, code_of([&] { text.erase(); }));
    // The pane functions turn the system's refusal into their own message with the path, where
    // TextFile gives code 5.
    EXPECT_EQ("Unable to create file \"" + path + "\"", message_of([&] { write_pane_to_file(PaneText("new"), path); }));
    // replace_file must refuse here too, although it reports by its result and not by throwing;
    // the last check shows that the old bytes survived.
    EXPECT_EQ(platform::ReplaceResult::cannot_create, platform::replace_file(path, "lost"));
    text.open_for_reading();  // reading it is allowed
    std::string line;
    text.read_line(line);
    EXPECT_EQ("kept", line);
    text.close();
    // Windows refuses a plain delete of a read-only file, so the attribute is taken off before the
    // temporary folder is cleaned up.
    set_read_only(path, false);
    EXPECT_EQ("kept", read_bytes(path));
}

TEST(WindowsShareModes, AnOpenTextFileMayBeReadButNotWrittenByOthers)
{
    TempFolder folder;
    const std::string path = folder.file("AutoCAD.akt");
    TextFile file(path);
    file.open_for_writing();
    file.write_text("1 2 3");
    // open_error gives 0 when the open succeeds. A reader must itself share writing here, because
    // the text file's handle has write access.
    EXPECT_EQ(0u, open_error(path, GENERIC_READ, share_all));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), open_error(path, GENERIC_WRITE, share_all));
    file.open_for_reading();
    // After the switch to reading, a reader that shares only reading gets in as well, which shows
    // that the write handle is gone.
    EXPECT_EQ(0u, open_error(path, GENERIC_READ, FILE_SHARE_READ));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), open_error(path, GENERIC_WRITE, share_all));
    // The 1 comes from the text written above: switching to reading brought it to the file without
    // a separate close().
    EXPECT_EQ(1.0, file.read_number());
    file.close();
    // Asking for write access while sharing nothing succeeds only when no other handle is open, so
    // this proves that close() released the file.
    EXPECT_EQ(0u, open_error(path, GENERIC_WRITE, 0));
}

TEST(WindowsShareModes, AFileHeldOpenByAnotherProgramIsAccessDenied)
{
    TempFolder folder;
    const std::string path = folder.file("list.akt");
    write_bytes(path, "1 2 3\r\n");
    PaneText pane("the pane");
    TextFile file(path);
    {
        // another program has it open and lets nobody else in
        const HeldFile other(path, GENERIC_READ, 0);
        // The system reports a sharing violation here, which the mapping turns into code 5, the
        // same as for access denied.
        EXPECT_EQ(5, code_of([&] { file.open_for_writing(); }));
        EXPECT_EQ(5, code_of([&] { file.open_for_reading(); }));
        EXPECT_EQ(5, code_of([&] { file.erase(); }));
        EXPECT_EQ("Unable to create file \"" + path + "\"", message_of([&] { write_pane_to_file(pane, path); }));
        EXPECT_EQ("Unable to open file \"" + path + "\"", message_of([&] { load_pane_from_file(pane, path); }));
    }
    {
        // another program is writing it
        const HeldFile other(path, GENERIC_WRITE, share_all);
        // The other handle shares everything, yet reading fails: the text file's own share mode
        // lets others read only, and that clashes with the write access already granted.
        EXPECT_EQ(5, code_of([&] { file.open_for_reading(); }));
        EXPECT_EQ("Unable to open file \"" + path + "\"", message_of([&] { load_pane_from_file(pane, path); }));
    }
    {
        // another program is reading it and lets others read too
        const HeldFile other(path, GENERIC_READ, FILE_SHARE_READ);
        // Both sides read and both share reading, so this open succeeds. The write below fails
        // because the other handle does not share writing.
        load_pane_from_file(pane, path);
        EXPECT_EQ("1 2 3\r\n", pane.text());
        EXPECT_EQ("Unable to create file \"" + path + "\"", message_of([&] { write_pane_to_file(pane, path); }));
    }
    EXPECT_EQ("1 2 3\r\n", read_bytes(path));
}

TEST(WindowsFileNames, CyrillicNamesReachTheDiskAsTyped)
{
    TempFolder folder;
    const std::string path = folder.file("Координаты участка.txt");
    write_pane_to_file(testing::pane_of({"1 2 3"}), path);
    // The listing returns UTF-16 names straight from the system, so a UTF-8 path passed on through
    // a code page would show up as a different name.
    EXPECT_EQ(std::vector<std::wstring>{L"Координаты участка.txt"}, names_in(folder.text()));

    PaneText pane;
    load_pane_from_file(pane, path);
    EXPECT_EQ("1 2 3\r\n", pane.text());
    TextFile file(path);
    file.open_for_reading();
    // The comma operator reads the three numbers from left to right and compares only the last, 3.
    EXPECT_EQ(3.0, (file.read_number(), file.read_number(), file.read_number()));
    file.close();
    file.erase();
    EXPECT_TRUE(names_in(folder.text()).empty());

    // the scratch folder under a Cyrillic folder, and a conversion in it
    const std::string base = folder.file("Временные файлы");
    ASSERT_TRUE(::CreateDirectoryW(wide(base).c_str(), nullptr));
    std::string scratch_path;
    {
        // The inner block ends the life of the scratch folder, so its path is copied out first and
        // checked again afterwards.
        ScratchFolder scratch(base);
        PaneText result;
        convert_in_passes(ListKind::numbered_text, testing::sample_source(), result, scratch);
        // The count of points comes first, then the numbered points. A vertex such as
        // X=2252858.7749 Y=580841.6513 is written with Y ahead of X, each rounded to three
        // decimals: 580841.651 and 2252858.775.
        EXPECT_TRUE(result.text().starts_with("       8\r\n       1    580841.651   2252858.775     0.000\r\n"));
        scratch_path = scratch.folder();
        EXPECT_TRUE(folder_exists(scratch_path));
    }
    EXPECT_FALSE(folder_exists(scratch_path));
    EXPECT_TRUE(names_in(base).empty());
}

TEST(WindowsScratchFolder, LivesInTheUsersTemporaryFolderAndGoesAtTheEnd)
{
    // GetTempPath2W where the system has it, as the program looks it up.
    using GetTempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);
    auto get_temp_path = &::GetTempPathW;
    // GetTempPath2W is looked up at run time because older Windows versions lack it and a direct
    // import would keep the program from starting there. The cast goes by way of void (*)(), which
    // GCC accepts between unlike function types without a warning.
    if (const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W"))
        get_temp_path = reinterpret_cast<GetTempPathFunction>(reinterpret_cast<void (*)()>(found));
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = get_temp_path(MAX_PATH + 1, buffer);
    // The call returns 0 on failure, and the length - 1 below would then wrap round to a huge
    // size, so the test has to stop here.
    ASSERT_GT(length, 1u);
    std::wstring expected(buffer, length - 1);  // without the backslash at the end
    EXPECT_EQ(expected, wide(platform::temporary_folder()));

    std::string folder;
    {
        ScratchFolder scratch;
        PaneText result;
        convert_in_passes(ListKind::mapcad, testing::sample_source(), result, scratch);
        folder = scratch.folder();
        EXPECT_TRUE(folder.starts_with(platform::temporary_folder() + "\\kelmora-")) << folder;
        ASSERT_TRUE(folder_exists(folder));
        auto names = names_in(folder);
        // Sorting goes by code unit, so the capital V comes before the small k whatever order the
        // file system lists them in.
        std::sort(names.begin(), names.end());
        // After this conversion only these two files remain in the folder; any other scratch file
        // left behind would fail the comparison.
        EXPECT_EQ((std::vector<std::wstring>{L"Vsp.txt", L"kelmora.lock"}), names);
        // a file the user made read-only there does not keep the folder
        set_read_only(scratch.file("Vsp.txt"), true);
    }
    // The folder goes when the ScratchFolder object is destroyed at the end of the block, in spite
    // of the read-only file in it.
    EXPECT_FALSE(folder_exists(folder));
}

// With TMP and TEMP naming a folder that is not there the conversion
// reports it; nothing goes to the current folder instead.
TEST(WindowsScratchFolder, AMissingTemporaryFolderIsAnErrorNotTheCurrentFolder)
{
    TempFolder current;
    const std::string missing = current.file("missing");
    wchar_t old_current[MAX_PATH + 1];
    // The current folder and both variables belong to the whole process, so they are saved here
    // and put back before the results are checked. Windows also cannot remove a folder while it is
    // the current one.
    ASSERT_NE(0u, ::GetCurrentDirectoryW(MAX_PATH + 1, old_current));
    // 32767 characters is the most an environment variable can hold on Windows. The call returns
    // the length without the final null, or 0 if the variable is not set; the string is then
    // empty, and restoring passes a null pointer, which removes the variable again.
    std::wstring old_tmp(32767, L'\0');
    std::wstring old_temp(32767, L'\0');
    old_tmp.resize(::GetEnvironmentVariableW(L"TMP", old_tmp.data(), 32767));
    old_temp.resize(::GetEnvironmentVariableW(L"TEMP", old_temp.data(), 32767));
    ::SetEnvironmentVariableW(L"TMP", wide(missing).c_str());
    ::SetEnvironmentVariableW(L"TEMP", wide(missing).c_str());
    ASSERT_TRUE(::SetCurrentDirectoryW(wide(current.text()).c_str()));

    std::string error;
    {
        ScratchFolder scratch;
        PaneText result;
        // message_of catches the exception, so control still reaches the lines that restore the
        // process state.
        error = message_of([&] { convert_in_passes(ListKind::mapcad, testing::sample_source(), result, scratch); });
    }

    ::SetCurrentDirectoryW(old_current);
    ::SetEnvironmentVariableW(L"TMP", old_tmp.empty() ? nullptr : old_tmp.c_str());
    ::SetEnvironmentVariableW(L"TEMP", old_temp.empty() ? nullptr : old_temp.c_str());
    // The failure shows up when the conversion creates its first scratch file, and the message
    // carries the bare file name without a folder.
    EXPECT_EQ("Unable to create file \"AutoCAD.akt\"", error);
    EXPECT_TRUE(names_in(current.text()).empty());
}

TEST(WindowsReplaceFile, ReplacesOnlyAFileThatMayBeWritten)
{
    TempFolder folder;
    const std::string path = folder.file("список.akt");
    // A target that does not exist yet also counts as replaced; the second call covers the file
    // that is already there.
    EXPECT_EQ(platform::ReplaceResult::replaced, platform::replace_file(path, "new\r\n"));
    EXPECT_EQ("new\r\n", read_bytes(path));
    EXPECT_EQ(platform::ReplaceResult::replaced, platform::replace_file(path, "newer\r\n"));
    EXPECT_EQ("newer\r\n", read_bytes(path));

    {
        // The other handle shares reading only, so the target may not be written and replacing it
        // is refused as well.
        const HeldFile other(path, GENERIC_READ, FILE_SHARE_READ);
        EXPECT_EQ(platform::ReplaceResult::cannot_create, platform::replace_file(path, "lost"));
    }
    EXPECT_EQ("newer\r\n", read_bytes(path));

    // Two targets that cannot work: one in a folder that does not exist, and one that is itself a
    // folder.
    EXPECT_EQ(platform::ReplaceResult::cannot_create, platform::replace_file(folder.file("no folder\\list.akt"), "lost"));
    EXPECT_EQ(platform::ReplaceResult::cannot_create, platform::replace_file(folder.text(), "lost"));
    // no temporary file is left beside it
    EXPECT_EQ(std::vector<std::wstring>{L"список.akt"}, names_in(folder.text()));
}

TEST(WindowsReplaceFile, WaitsForAProgramThatHoldsTheOldFileForAMoment)
{
    TempFolder folder;
    const std::string path = folder.file("список.akt");
    write_bytes(path, "old\r\n");
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released after a moment" : "held for good");
        platform::ReplaceStatus status;
        {
            // The calls go in order: begin() prepares the new content, content() takes the bytes,
            // and commit() puts them in place of the target. The object dies with this block, so
            // the listing below also shows what it leaves behind.
            platform::FileReplacement replacement;
            ASSERT_EQ(platform::ReplaceResult::replaced, replacement.begin(path));
            ASSERT_EQ(std::error_code(), replacement.content().write("new\r\n", 5));
            // A virus scanner reads the old file without letting it be renamed over.
            auto scanner = std::make_unique<HeldFile>(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
            // A default-made thread is not joinable, which is what the round without release
            // relies on further down.
            std::thread release;
            if (released)
                release = std::thread([&] {
                    ::Sleep(200);
                    // Destroying the handle about 200 ms into commit() lets the replacement go
                    // through, so commit() must keep trying at least that long.
                    scanner.reset();
                });
            status = replacement.commit();
            // The thread uses scanner by reference and must finish before the block ends;
            // destroying a thread that is still joinable would also terminate the program.
            if (release.joinable())
                release.join();
        }
        if (released) {
            EXPECT_EQ(platform::ReplaceResult::replaced, status);
            EXPECT_EQ("new\r\n", read_bytes(path));
        } else {
            // When the handle stays, commit() has to give up in the end and report failure instead
            // of waiting forever.
            EXPECT_EQ(platform::ReplaceResult::cannot_create, status);
            // Either number is accepted, as Windows may report a blocked rename as access denied
            // or as a sharing violation.
            EXPECT_TRUE(status.error == platform::windows_error(ERROR_ACCESS_DENIED)
                        || status.error == platform::windows_error(ERROR_SHARING_VIOLATION))
                << status.error;
        }
        EXPECT_EQ(std::vector<std::wstring>{L"список.akt"}, names_in(folder.text()));
    }
}

TEST(WindowsReplaceFile, KeepsTheOldFilesAttributes)
{
    TempFolder folder;
    const std::string path = folder.file("list.akt");
    write_bytes(path, "old");
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), attributes));
    EXPECT_EQ(platform::ReplaceResult::replaced, platform::replace_file(path, "new"));
    // The mask leaves out attributes the file system may add by itself but includes the read-only
    // bit. Hidden 0x2 and archive 0x20 must come out as exactly 0x22, so a new file that turned
    // read-only would give 0x23 and fail.
    EXPECT_EQ(attributes, ::GetFileAttributesW(wide(path).c_str()) & (attributes | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ("new", read_bytes(path));
}

TEST(WindowsReplaceFile, WritesIntoTheNullDevice)
{
    TempFolder folder;
    const std::wstring previous = std::filesystem::current_path().wstring();
    // The temporary folder becomes the current one, so that a "NUL" wrongly treated as an ordinary
    // relative name would leave a file that the listing finds.
    std::filesystem::current_path(folder.path());
    const auto status = platform::replace_file("NUL", "1 2 3\r\n");
    platform::FileReplacement replacement;
    const auto begun = replacement.begin("NUL");
    // A device cannot be renamed over, so the bytes have to go straight into it. The answer is
    // taken before commit() and checked once the current folder is restored.
    const bool in_place = replacement.writes_in_place();
    replacement.commit();
    std::filesystem::current_path(previous);
    EXPECT_EQ(platform::ReplaceResult::replaced, status);
    EXPECT_EQ(platform::ReplaceResult::replaced, begun);
    EXPECT_TRUE(in_place);
    EXPECT_TRUE(names_in(folder.text()).empty());
}

TEST(WindowsReplaceFile, NamesTheSystemsReason)
{
    TempFolder folder;
    const auto status = platform::replace_file(folder.file("no folder\\list.akt"), "lost");
    EXPECT_EQ(platform::ReplaceResult::cannot_create, status);
    // The status compares with a plain result and also carries the system's error, here the one
    // for the missing folder, not a general failure.
    EXPECT_EQ(platform::windows_error(ERROR_PATH_NOT_FOUND), status.error);
    EXPECT_FALSE(platform::system_error_text(status.error).empty());
    EXPECT_FALSE(platform::system_error_text(status.error).ends_with("."));
}

}  // namespace
}  // namespace kelmora
