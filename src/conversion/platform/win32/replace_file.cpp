// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

#include "platform/file.h"
#include "platform/win32/utf16.h"

#include <windows.h>

#include <random>

namespace kelmora::platform {
namespace {

// Whether the existing file may be written now: not read-only, not a folder,
// and not held open by another program.
bool may_be_written(const std::wstring& path)
{
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return true;
    }
    return ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

// A new file beside `path`, opened for writing by this program alone.
HANDLE create_beside(const std::wstring& path, std::wstring& temporary_path)
{
    static constexpr wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters / sizeof letters[0] - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_path = path + L".";
        for (int i = 0; i < 6; ++i)
            temporary_path += letters[pick(source)];
        const HANDLE handle = ::CreateFileW(temporary_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

ReplaceResult replace_file(const std::string& utf8_path, std::string_view bytes)
{
    const auto path = utf16_from_utf8(utf8_path);
    if (!path || !may_be_written(*path))
        return ReplaceResult::cannot_create;
    std::wstring temporary_path;
    const HANDLE handle = create_beside(*path, temporary_path);
    if (handle == INVALID_HANDLE_VALUE)
        return ReplaceResult::cannot_create;

    bool written = true;
    while (written && !bytes.empty()) {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
        written = ::WriteFile(handle, bytes.data(), chunk, &done, nullptr) && done > 0;
        bytes.remove_prefix(done);
    }
    written = written && ::FlushFileBuffers(handle);
    if (!::CloseHandle(handle) || !written) {
        ::DeleteFileW(temporary_path.c_str());
        return ReplaceResult::write_failed;
    }
    if (!::MoveFileExW(temporary_path.c_str(), path->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary_path.c_str());
        return ReplaceResult::cannot_create;
    }
    return ReplaceResult::replaced;
}

}  // namespace kelmora::platform
