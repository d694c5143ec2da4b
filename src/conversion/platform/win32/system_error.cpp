// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include "io_error.h"
#include "platform/win32/utf16.h"

#include <windows.h>

namespace kelmora::platform {

int io_code_from_system_error(SystemError error)
{
    constexpr int write_protected = 19;    // ERROR_WRITE_PROTECT
    constexpr int general_failure = 31;    // ERROR_GEN_FAILURE
    constexpr int sharing_violation = 32;  // ERROR_SHARING_VIOLATION
    constexpr int disk_full = 112;         // ERROR_DISK_FULL
    constexpr int folder_not_empty = 145;  // ERROR_DIR_NOT_EMPTY
    constexpr int already_exists = 183;    // ERROR_ALREADY_EXISTS
    if (error >= write_protected && error <= general_failure)
        return error + 131;
    switch (error) {
    case sharing_violation:
    case folder_not_empty:
    case already_exists: return io_code::access_denied;
    case disk_full: return io_code::disk_full;
    default: return error;
    }
}

std::string system_error_text(SystemError error)
{
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = 0;
    for (const WORD language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)}) {
        length = ::FormatMessageW(flags, nullptr, static_cast<DWORD>(error), language, reinterpret_cast<LPWSTR>(&text), 0,
                                  nullptr);
        if (length != 0)
            break;
    }
    if (length == 0)
        return "system error " + std::to_string(error);
    std::wstring words(text, length);
    ::LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    return utf8_from_utf16(words);
}

int io_code_for_path_failure(SystemError error, const std::string&)
{
    return io_code_from_system_error(error);
}

}  // namespace kelmora::platform
