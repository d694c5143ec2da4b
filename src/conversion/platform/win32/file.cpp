// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/file.h"

#include "conversion/platform/folders.h"
#include "conversion/platform/win32/random_name.h"
#include "conversion/platform/win32/utf16.h"
#include "conversion/platform/win32/windows_error.h"

#include <windows.h>

#include <algorithm>

namespace kelmora::platform {
namespace {

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
constexpr std::size_t largest_transfer = 1u << 30;

// Turns the integer that File stores back into the handle for a system call. It checks nothing, so
// the callers need an open file.
HANDLE native(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Writes all the bytes, at `offset` and on when it is given, else where the
// file stands.
std::error_code write_fully(HANDLE handle, const char* data, std::size_t size, std::uint64_t* offset)
{
    // Each pass writes at most 1 GiB, so 2.5 GiB take at least three passes. A size of 0 writes
    // nothing and succeeds.
    while (size > 0) {
        OVERLAPPED position {};
        if (offset != nullptr) {
            // The 64-bit offset is handed over in two halves: 0x100000005 gives Offset 5 and
            // OffsetHigh 1.
            position.Offset = static_cast<DWORD>(*offset);
            position.OffsetHigh = static_cast<DWORD>(*offset >> 32);
        }
        DWORD written = 0;
        if (!::WriteFile(handle, data, static_cast<DWORD>(std::min(size, largest_transfer)), &written,
                         offset != nullptr ? &position : nullptr))
            return last_windows_error();
        // A call that succeeds without writing a byte would repeat this loop for ever, so it ends
        // as a full disk.
        if (written == 0)
            return windows_error(ERROR_DISK_FULL);
        data += written;
        size -= written;
        // Moves on by what was really written, which may be less than was asked for.
        if (offset != nullptr)
            *offset += written;
    }
    return {};
}

}  // namespace

// Opens an existing file for reading, or creates or empties one for writing. After any failure the
// object is closed, even if it held a file before.
std::error_code File::open(const std::string& path, FileAccess access, FileSharing sharing)
{
    close_quietly();
    const auto wide = utf16_from_utf8(path);
    if (!wide)
        return windows_error(ERROR_INVALID_NAME);
    const DWORD desired = access == FileAccess::read ? GENERIC_READ : GENERIC_WRITE;
    // Other programs may at most read while the file is open; with 0 every further attempt to open
    // it for reading or writing fails.
    const DWORD share = sharing == FileSharing::others_read ? FILE_SHARE_READ : 0;
    const DWORD disposition = access == FileAccess::read ? OPEN_EXISTING : CREATE_ALWAYS;
    const HANDLE handle = ::CreateFileW(wide->c_str(), desired, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_windows_error();
    // A folder is reported as access denied. When the query itself fails, the handle is kept.
    BY_HANDLE_FILE_INFORMATION info {};
    if (::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(handle);
        return windows_error(ERROR_ACCESS_DENIED);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return {};
}

// Makes a single system call, so count may be smaller than size without an error. Callers read on
// until a successful call gives a count of 0, which is the end of the input.
std::error_code File::read(char* data, std::size_t size, std::size_t& count)
{
    DWORD done = 0;
    count = 0;
    if (!::ReadFile(native(handle_), data, static_cast<DWORD>(std::min(size, largest_transfer)), &done, nullptr)) {
        const DWORD error = ::GetLastError();
        // The writing end of a pipe was closed: the end of the input.
        return error == ERROR_BROKEN_PIPE ? std::error_code() : windows_error(error);
    }
    count = done;
    return {};
}

std::error_code File::write(const char* data, std::size_t size)
{
    return write_fully(native(handle_), data, size, nullptr);
}

// Reads at an offset of its own. On a synchronous handle the system still moves the file's
// position, so a later read() or write() goes on from the end of this transfer.
std::error_code File::read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t& count)
{
    OVERLAPPED position {};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD done = 0;
    count = 0;
    if (!::ReadFile(native(handle_), data, static_cast<DWORD>(std::min(size, largest_transfer)), &done, &position)) {
        const DWORD error = ::GetLastError();
        // With an explicit position, a read at or past the end fails with this error instead of
        // giving 0 bytes. It becomes success with count 0, as in read().
        return error == ERROR_HANDLE_EOF ? std::error_code() : windows_error(error);
    }
    count = done;
    return {};
}

// The offset is this function's own copy, so write_fully may advance it without the caller
// noticing.
std::error_code File::write_at(std::uint64_t offset, const char* data, std::size_t size)
{
    return write_fully(native(handle_), data, size, &offset);
}

// Creates a scratch file for reading and writing that does have a random name in the folder but
// vanishes on closing. With no sharing, other programs cannot open it by that name meanwhile.
std::error_code File::create_nameless(const std::string& folder)
{
    close_quietly();
    const auto wide_folder = utf16_from_utf8(folder);
    if (!wide_folder)
        return windows_error(ERROR_INVALID_NAME);
    // No temporary folder named: never the root or the current folder instead.
    if (wide_folder->empty())
        return windows_error(ERROR_PATH_NOT_FOUND);
    // The prefix is ASCII: each character is its own UTF-16 unit.
    const std::wstring prefix(scratch_name_prefix.begin(), scratch_name_prefix.end());
    for (int attempt = 0; attempt < random_name_attempts; ++attempt) {
        const std::wstring path = *wide_folder + L"\\" + prefix + random_name_part();
        // Deleted by the system when its last handle closes, however the program ends.
        const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(handle);
            return {};
        }
        // Only a name already in use is worth another try; a missing folder or denied access would
        // fail the same way each time.
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return last_windows_error();
    }
    return windows_error(ERROR_FILE_EXISTS);
}

// The system flushes only through a handle with write access, so this fails on a file opened with
// FileAccess::read.
std::error_code File::flush_to_disk()
{
    return ::FlushFileBuffers(native(handle_)) ? std::error_code() : last_windows_error();
}

// Gives 0 when the system cannot tell the size, so a caller cannot distinguish that from an empty
// file.
std::uint64_t File::size() const
{
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(native(handle_), &size) || size.QuadPart < 0)
        return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::error_code File::close()
{
    const HANDLE handle = native(handle_);
    // Forgotten before the call, so that close_quietly() does not close the same handle again if
    // this close reports an error.
    handle_ = invalid_handle;
    return ::CloseHandle(handle) ? std::error_code() : last_windows_error();
}

// May be called repeatedly and on a file that was never opened; errors are dropped. Use close()
// where a failure must reach the user.
void File::close_quietly() noexcept
{
    if (is_open())
        ::CloseHandle(native(handle_));
    handle_ = invalid_handle;
}

// True only for a folder itself: a link or junction to one gives false, unlike in folder_exists().
// Clean-up relies on this to stay out of folders elsewhere.
bool is_folder(const std::string& path)
{
    const auto wide = utf16_from_utf8(path);
    if (!wide)
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
           && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The backup flag is needed because CreateFileW opens no folder without it. Full sharing keeps
// this short look from getting in the way of other programs.
bool folder_exists(const std::string& path)
{
    const auto wide = utf16_from_utf8(path);
    if (!wide)
        return false;
    // Opening the folder itself follows a link to its end.
    const HANDLE folder = ::CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool found = ::GetFileInformationByHandle(folder, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ::CloseHandle(folder);
    return found;
}

bool is_special_file(const std::string& path)
{
    const auto wide = utf16_from_utf8(path);
    if (!wide)
        return false;
    // No access asked: a pipe's server or a device is not waited on.
    const HANDLE file = ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Consoles and devices such as NUL are of the character type, named pipes of the pipe type.
    // Files and folders on disk give false, as does a path that cannot be opened.
    const DWORD type = ::GetFileType(file);
    ::CloseHandle(file);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// The system refuses folders, read-only files and files held open without delete sharing; the
// caller gets that error.
std::error_code remove_file(const std::string& path)
{
    const auto wide = utf16_from_utf8(path);
    if (!wide)
        return windows_error(ERROR_INVALID_NAME);
    return ::DeleteFileW(wide->c_str()) ? std::error_code() : last_windows_error();
}

}  // namespace kelmora::platform
