// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

#include "platform/file.h"
#include "platform/win32/random_name.h"
#include "platform/win32/utf16.h"

#include <windows.h>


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

// A new file beside `path`, opened for writing and reading by this program alone.
HANDLE create_beside(const std::wstring& path, std::wstring& temporary_path)
{
    for (int attempt = 0; attempt < random_name_attempts; ++attempt) {
        temporary_path = path + L"." + random_name_part();
        const HANDLE handle = ::CreateFileW(temporary_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

ReplaceResult FileReplacement::begin(const std::string& utf8_path)
{
    path_ = utf8_path;
    const auto path = utf16_from_utf8(utf8_path);
    if (!path || !may_be_written(*path))
        return ReplaceResult::cannot_create;
    std::wstring new_path;
    const HANDLE handle = create_beside(*path, new_path);
    if (handle == INVALID_HANDLE_VALUE)
        return ReplaceResult::cannot_create;
    new_path_ = utf8_from_utf16(new_path);
    content_.adopt(reinterpret_cast<std::intptr_t>(handle));
    return ReplaceResult::replaced;
}

ReplaceResult FileReplacement::commit()
{
    if (content_.flush_to_disk() != 0 || content_.close() != 0)
        return ReplaceResult::write_failed;
    const auto path = utf16_from_utf8(path_);
    const auto new_path = utf16_from_utf8(new_path_);
    if (!path || !new_path
        || !::MoveFileExW(new_path->c_str(), path->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::cannot_create;
    committed_ = true;
    return ReplaceResult::replaced;
}

}  // namespace kelmora::platform
