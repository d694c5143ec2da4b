// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/replace_file.h"

#include "conversion/platform/file.h"
#include "conversion/platform/win32/random_name.h"
#include "conversion/platform/win32/utf16.h"
#include "conversion/platform/win32/windows_error.h"

#include <windows.h>
#include <aclapi.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace kelmora::platform {
namespace {

// A virus scanner or the indexer may hold the old file for a moment.
constexpr ULONGLONG rename_retry_ms = 2000;
constexpr DWORD rename_pause_ms = 50;

// The attributes a replaced file keeps; read-only ones are refused before.
constexpr DWORD kept_attributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE native(const File& file)
{
    return reinterpret_cast<HANDLE>(file.native_handle());
}

bool mark_for_deletion(HANDLE handle, bool deleted)
{
    FILE_DISPOSITION_INFO disposition {};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

// A new file beside `path`, open to this program alone, that the system
// deletes when it is closed, also when the program is killed.
HANDLE create_beside(const std::wstring& path, DWORD extra_access, DWORD& error)
{
    for (int attempt = 0; attempt < random_name_attempts; ++attempt) {
        const std::wstring temporary_path = path + L"." + random_name_part();
        const HANDLE handle = ::CreateFileW(temporary_path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | extra_access,
                                            0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS)
                continue;
            return handle;
        }
        if (mark_for_deletion(handle, true))
            return handle;
        error = ::GetLastError();
        ::CloseHandle(handle);
        ::DeleteFileW(temporary_path.c_str());
        return INVALID_HANDLE_VALUE;
    }
    error = ERROR_FILE_EXISTS;
    return INVALID_HANDLE_VALUE;
}

// Renames the open file to `path`, replacing a file of that name.
DWORD rename_open_file(HANDLE handle, const std::wstring& path)
{
    const std::size_t name_bytes = path.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, path.data(), name_bytes);
    return ::SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))
               ? 0
               : ::GetLastError();
}

// Gives the new file the old one's access rules (its DACL, with whether it
// takes the folder's inherited entries), and its owner and group where this
// user may set them. ReplaceFile keeps these too.
void copy_security(const std::wstring& old_path, HANDLE new_file)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    if (::GetNamedSecurityInfoW(old_path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &descriptor) == ERROR_SUCCESS) {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        const bool is_protected = ::GetSecurityDescriptorControl(descriptor, &control, &revision)
                                  && (control & SE_DACL_PROTECTED) != 0;
        const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION
                                          | (is_protected ? PROTECTED_DACL_SECURITY_INFORMATION
                                                          : UNPROTECTED_DACL_SECURITY_INFORMATION);
        ::SetSecurityInfo(new_file, SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
        ::LocalFree(descriptor);
    }
    descriptor = nullptr;
    PSID owner = nullptr;
    PSID group = nullptr;
    if (::GetNamedSecurityInfoW(old_path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION,
                                &owner, &group, nullptr, nullptr, &descriptor) == ERROR_SUCCESS) {
        // Only with the privilege to restore files may another owner be set.
        ::SetSecurityInfo(new_file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION, owner,
                          group, nullptr, nullptr);
        ::LocalFree(descriptor);
    }
}

std::wstring full_path(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full.empty() ? path : full;
}

}  // namespace

void use_named_new_files_only(bool) {}

// A pipe is opened without waiting on Windows anyway: a named pipe without a
// server fails at once.
ReplaceStatus FileReplacement::begin(const std::string& utf8_path, PipeWithoutReader)
{
    path_ = utf8_path;
    const auto path = utf16_from_utf8(utf8_path);
    if (!path)
        return {ReplaceResult::cannot_create, windows_error(ERROR_INVALID_NAME)};
    // Whether the existing file may be written now: not read-only, not a
    // folder, not held open by another program. A device such as NUL or CON
    // takes the bytes itself.
    const HANDLE existing = ::CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool exists = existing != INVALID_HANDLE_VALUE;
    if (exists) {
        if (::GetFileType(existing) != FILE_TYPE_DISK) {
            content_.adopt(reinterpret_cast<std::intptr_t>(existing));
            in_place_ = true;
            return {};
        }
        ::CloseHandle(existing);
        const DWORD attributes = ::GetFileAttributesW(path->c_str());
        attributes_ = attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kept_attributes;
    } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return {ReplaceResult::cannot_create, windows_error(error)};
    }
    DWORD error = 0;
    // A folder whose rules deny even a file's creator the change of its rules
    // gives the new file the folder's rules.
    constexpr DWORD security_access = WRITE_DAC | WRITE_OWNER;
    HANDLE handle = create_beside(*path, exists ? security_access : 0, error);
    if (handle == INVALID_HANDLE_VALUE && exists && error == ERROR_ACCESS_DENIED)
        handle = create_beside(*path, 0, error);
    if (handle == INVALID_HANDLE_VALUE)
        return {ReplaceResult::cannot_create, windows_error(error)};
    content_.adopt(reinterpret_cast<std::intptr_t>(handle));
    if (exists)
        copy_security(*path, handle);
    return {};
}

ReplaceStatus FileReplacement::put_in_place()
{
    const HANDLE handle = native(content_);
    if (attributes_ != 0) {
        FILE_BASIC_INFO basic {};
        basic.FileAttributes = attributes_;
        ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    const auto path = utf16_from_utf8(path_);
    if (!path)
        return {ReplaceResult::cannot_create, windows_error(ERROR_INVALID_NAME)};
    const std::wstring target = full_path(*path);
    // The new file is kept only for the moment of each try, so that a kill
    // while the old file is held still leaves nothing behind.
    const ULONGLONG deadline = ::GetTickCount64() + rename_retry_ms;
    for (;;) {
        if (!mark_for_deletion(handle, false))
            return {ReplaceResult::cannot_create, last_windows_error()};
        const DWORD error = rename_open_file(handle, target);
        if (error == 0)
            break;
        mark_for_deletion(handle, true);
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || ::GetTickCount64() >= deadline)
            return {ReplaceResult::cannot_create, windows_error(error)};
        ::Sleep(rename_pause_ms);
    }
    committed_ = true;
    // The new file has the name now: a failure from here on leaves it in
    // place, only not confirmed on disk.
    const std::error_code flushed = ::FlushFileBuffers(handle) ? std::error_code() : last_windows_error();
    const std::error_code closed = content_.close();
    if (flushed)
        return {ReplaceResult::replaced_unconfirmed, flushed};
    if (closed)
        return {ReplaceResult::replaced_unconfirmed, closed};
    return {};
}

FileReplacement::~FileReplacement()
{
    // Unless committed, the new file is still marked for deletion.
    content_.close_quietly();
}

}  // namespace kelmora::platform
