// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/replace_file.h"

#include "conversion/platform/file.h"
#include "conversion/platform/win32/random_name.h"
#include "conversion/platform/win32/utf16.h"
#include "conversion/platform/win32/windows_error.h"

#include <windows.h>
#include <aclapi.h>

#include <atomic>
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

std::atomic<void (*)()> after_first_folder_rename {nullptr};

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

// Signalled once every file of a FolderReplacement has its name; made once
// and kept, as a handler thread may still wait on it while the program ends.
HANDLE renamed_all = nullptr;

// Runs on a thread of its own: the request waits for the renaming, and the
// default handling then ends the program.
BOOL WINAPI wait_until_renamed(DWORD)
{
    ::WaitForSingleObject(renamed_all, INFINITE);
    return FALSE;
}

// Holds the console's Ctrl+C, Ctrl+Break, close, log-off and shut-down
// events back while it lives (the system ends the program anyway once a
// close, log-off or shut-down has waited for some seconds).
class ConsoleEventsHeld {
public:
    ConsoleEventsHeld()
    {
        if (renamed_all == nullptr)
            renamed_all = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        held_ = renamed_all != nullptr && ::ResetEvent(renamed_all) && ::SetConsoleCtrlHandler(wait_until_renamed, TRUE);
    }
    ~ConsoleEventsHeld()
    {
        if (!held_)
            return;
        ::SetEvent(renamed_all);
        ::SetConsoleCtrlHandler(wait_until_renamed, FALSE);
    }
    ConsoleEventsHeld(const ConsoleEventsHeld&) = delete;
    ConsoleEventsHeld& operator=(const ConsoleEventsHeld&) = delete;

private:
    bool held_ = false;
};

// Gives the closed file at `from` the name `to`, replacing a file of that
// name, and retries while another program holds that file for a moment.
DWORD move_replacing(const std::wstring& from, const std::wstring& to)
{
    const ULONGLONG deadline = ::GetTickCount64() + rename_retry_ms;
    for (;;) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return 0;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || ::GetTickCount64() >= deadline)
            return error;
        ::Sleep(rename_pause_ms);
    }
}

// The folder's entries reach the disk. A file system or a folder that cannot
// be flushed so is not the save's fault.
std::error_code flush_folder(const std::wstring& folder)
{
    const HANDLE handle = ::CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    DWORD error = ::FlushFileBuffers(handle) ? 0 : ::GetLastError();
    ::CloseHandle(handle);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_PARAMETER)
        error = 0;
    return error == 0 ? std::error_code() : windows_error(error);
}

HANDLE create_new_file(const std::wstring& path, DWORD extra_access)
{
    return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | extra_access, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

void use_named_new_files_only(bool) {}

void call_after_first_folder_rename(void (*hook)())
{
    after_first_folder_rename = hook;
}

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

ReplaceStatus FolderReplacement::prepare()
{
    remove_abandoned_private_folders(folder_, scratch_name_prefix);
    std::error_code error;
    private_folder_ = FolderRemovedOnSignal(folder_, scratch_name_prefix, error);
    if (private_folder_.path().empty())
        return {ReplaceResult::cannot_create, error};
    lock_ = FolderLock(private_folder_.path());
    return {};
}

ReplaceStatus FolderReplacement::add(const std::string& name, std::string_view bytes)
{
    if (private_folder_.path().empty()) {
        if (const ReplaceStatus prepared = prepare(); prepared.result != ReplaceResult::replaced) {
            release_folders();
            return prepared;
        }
    }
    const auto target = utf16_from_utf8(path_in_folder(folder_, name));
    const auto new_path = utf16_from_utf8(path_in_folder(private_folder_.path(), new_file_name(entries_.size())));
    if (!target || !new_path)
        return {ReplaceResult::cannot_create, windows_error(ERROR_INVALID_NAME)};
    Entry entry {name, {}, false, false};
    bool kept = false;
    DWORD attributes_kept = 0;
    // The entry itself: a link or a junction is replaced, never followed.
    const DWORD attributes = ::GetFileAttributesW(target->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND)
            return {ReplaceResult::cannot_create, windows_error(error)};
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        entry.replaces_folder_link = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {ReplaceResult::cannot_create, windows_error(ERROR_ACCESS_DENIED)};
    } else {
        // Whether it may be written now: not read-only, not held open by
        // another program. A device takes the bytes itself, at the end.
        const HANDLE existing = ::CreateFileW(target->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (existing == INVALID_HANDLE_VALUE)
            return {ReplaceResult::cannot_create, last_windows_error()};
        entry.in_place = ::GetFileType(existing) != FILE_TYPE_DISK;
        ::CloseHandle(existing);
        if (entry.in_place) {
            entry.in_place_bytes = bytes;
            entries_.push_back(std::move(entry));
            return {};
        }
        kept = true;
        attributes_kept = attributes & kept_attributes;
    }

    // A folder whose rules deny even a file's creator the change of its rules
    // gives the new file the folder's rules.
    HANDLE handle = create_new_file(*new_path, kept ? WRITE_DAC | WRITE_OWNER : 0);
    if (handle == INVALID_HANDLE_VALUE && kept && ::GetLastError() == ERROR_ACCESS_DENIED)
        handle = create_new_file(*new_path, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return {ReplaceResult::cannot_create, last_windows_error()};
    File content;
    content.adopt(reinterpret_cast<std::intptr_t>(handle));
    if (kept)
        copy_security(*target, handle);
    if (attributes_kept != 0) {
        FILE_BASIC_INFO basic {};
        basic.FileAttributes = attributes_kept;
        ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    if (const auto error = content.write(bytes.data(), bytes.size()))
        return {ReplaceResult::write_failed, error};
    // Windows has no sync of many files at once that needs no privileges.
    if (const auto error = content.flush_to_disk())
        return {ReplaceResult::write_failed, error};
    if (const auto error = content.close())
        return {ReplaceResult::write_failed, error};
    entries_.push_back(std::move(entry));
    return {};
}

FolderReplacement::CommitStatus FolderReplacement::commit()
{
    if (private_folder_.path().empty())
        return {};
    CommitStatus status;
    {
        const ConsoleEventsHeld held;
        bool first = true;
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            const Entry& entry = entries_[index];
            if (entry.in_place)
                continue;
            const std::string path = path_in_folder(folder_, entry.name);
            const auto target = utf16_from_utf8(path);
            const auto new_path = utf16_from_utf8(path_in_folder(private_folder_.path(), new_file_name(index)));
            DWORD error = !target || !new_path ? ERROR_INVALID_NAME : 0;
            // A junction or a link to a folder goes itself, its folder stays.
            if (error == 0 && entry.replaces_folder_link && !::RemoveDirectoryW(target->c_str())
                && ::GetLastError() != ERROR_FILE_NOT_FOUND)
                error = ::GetLastError();
            if (error == 0)
                error = move_replacing(*new_path, *target);
            if (error != 0) {
                status = {{ReplaceResult::cannot_create, windows_error(error)}, path};
                break;
            }
            if (first) {
                first = false;
                if (const auto hook = after_first_folder_rename.load())
                    hook();
            }
        }
        if (status.status.result == ReplaceResult::replaced) {
            const auto folder = utf16_from_utf8(folder_);
            if (const auto error = folder ? flush_folder(*folder) : std::error_code())
                status = {{ReplaceResult::replaced_unconfirmed, error}, folder_};
        }
    }
    if (status.status.result == ReplaceResult::cannot_create)
        return status;
    release_folders();
    const CommitStatus written = write_in_place();
    return written.status.result != ReplaceResult::replaced ? written : status;
}

FolderReplacement::CommitStatus FolderReplacement::write_in_place()
{
    for (const Entry& entry : entries_) {
        if (!entry.in_place)
            continue;
        const std::string path = path_in_folder(folder_, entry.name);
        const auto target = utf16_from_utf8(path);
        if (!target)
            return {{ReplaceResult::cannot_create, windows_error(ERROR_INVALID_NAME)}, path};
        const HANDLE handle = ::CreateFileW(target->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return {{ReplaceResult::cannot_create, last_windows_error()}, path};
        File content;
        content.adopt(reinterpret_cast<std::intptr_t>(handle));
        if (const auto error = content.write(entry.in_place_bytes.data(), entry.in_place_bytes.size()))
            return {{ReplaceResult::write_failed, error}, path};
        if (const auto error = content.close())
            return {{ReplaceResult::write_failed, error}, path};
    }
    return {};
}

// The private folder goes with what is left in it: nothing once committed.
void FolderReplacement::release_folders() noexcept
{
    // Unlocked first: Windows deletes no file that is open without delete sharing.
    lock_.release();
    if (!private_folder_.path().empty())
        remove_folder_with_files(private_folder_.path());
    private_folder_ = {};
}

FolderReplacement::~FolderReplacement()
{
    release_folders();
}

}  // namespace kelmora::platform
