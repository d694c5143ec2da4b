// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/folders.h"

#include "conversion/platform/file.h"
#include "conversion/platform/win32/random_name.h"
#include "conversion/platform/win32/utf16.h"
#include "conversion/platform/win32/windows_error.h"

#include <windows.h>

namespace kelmora::platform {

// Finds the temporary folder, creates private folders under random names, and removes them with
// their files. Paths are UTF-8 outside and become UTF-16 for each system call. An empty path
// stands for failure throughout, so callers test for it before they build a name from it.
std::string temporary_folder()
{
    // GetTempPath2W (Windows 11, Server 2022) gives processes running as
    // SYSTEM a folder of their own; it is looked up, as older systems lack it.
    using GetTempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);
    // Stays in use when the newer function is not found.
    auto get_temp_path = &::GetTempPathW;
    if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
        if (const FARPROC found = ::GetProcAddress(kernel, "GetTempPath2W"))
            get_temp_path = reinterpret_cast<GetTempPathFunction>(reinterpret_cast<void (*)()>(found));
    }
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = get_temp_path(MAX_PATH + 1, buffer);
    // Never the current folder instead: the caller reports the empty name.
    if (length == 0 || length > MAX_PATH)
        return {};
    std::wstring_view folder(buffer, length);
    // "C:\Temp\" becomes "C:\Temp", but "C:\" keeps its backslash, as "C:" alone would mean the
    // current folder of that drive.
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/') && folder[folder.size() - 2] != L':')
        folder.remove_suffix(1);
    return utf8_from_utf16(folder);
}

std::string create_private_folder(const std::string& base, std::string_view prefix, std::error_code& error)
{
    // The user's temporary folder is the user's own; a new folder in it
    // inherits that. The random name only has to differ from the others.
    for (int attempt = 0; attempt < random_name_attempts; ++attempt) {
        const std::string name = std::string(prefix) + utf8_from_utf16(random_name_part());
        const std::string path = path_in_folder(base, name);
        const auto wide = utf16_from_utf8(path);
        if (!wide) {
            error = windows_error(ERROR_INVALID_NAME);
            return {};
        }
        // Fails if the name exists, so success means that this call made the folder and no other
        // program shares it.
        if (::CreateDirectoryW(wide->c_str(), nullptr)) {
            error.clear();
            return path;
        }
        // Only a taken name leads to another try; other errors would come back each time.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = last_windows_error();
            return {};
        }
    }
    error = windows_error(ERROR_ALREADY_EXISTS);
    return {};
}

// A failed creation leaves the path empty and the reason in error.
FolderRemovedOnSignal::FolderRemovedOnSignal(const std::string& base, std::string_view prefix, std::error_code& error)
    : path_(create_private_folder(base, prefix, error))
{
}

// Leaves the folder on disk; the owner removes it with remove_folder_with_files(), as
// FolderReplacement::release_folders() does.
FolderRemovedOnSignal::~FolderRemovedOnSignal() = default;

bool is_private_folder(const std::string& path)
{
    return !path.empty() && is_folder(path);
}

// Goes one level deep: a subfolder cannot be deleted as a file, so it stays and keeps the folder
// too. Failures are not reported.
void remove_folder_with_files(const std::string& path) noexcept
{
    const auto folder = utf16_from_utf8(path);
    if (!folder)
        return;
    WIN32_FIND_DATAW entry;
    const HANDLE listing = ::FindFirstFileW((*folder + L"\\*").c_str(), &entry);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring file = *folder + L"\\" + entry.cFileName;
            // DeleteFileW refuses read-only files, so that attribute goes first.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
                ::SetFileAttributesW(file.c_str(), entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            ::DeleteFileW(file.c_str());
        } while (::FindNextFileW(listing, &entry));
        ::FindClose(listing);
    }
    ::RemoveDirectoryW(folder->c_str());
}

// "C:\Temp" and "a" give "C:\Temp\a", and "C:\" gives "C:\a". An empty folder gives the bare name,
// which is relative to the current folder.
std::string path_in_folder(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.empty() && !ends_with_separator(path))
        path += '\\';
    path += name;
    return path;
}

bool ends_with_separator(std::string_view path)
{
    return path.ends_with('\\') || path.ends_with('/');
}

}  // namespace kelmora::platform
