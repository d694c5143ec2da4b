// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/system_error.h"

#include "conversion/platform/win32/utf16.h"
#include "conversion/platform/win32/windows_error.h"

#include <windows.h>

namespace kelmora::platform {
namespace {

struct PortableMeaning {
    DWORD number;
    std::errc value;
};

// A missing path is the generic value of a file on the way that is no folder,
// whose I/O code is 3 "Invalid filename" too. Each value stands for one
// number only, so that its words can still be Windows' own.
constexpr PortableMeaning portable_meanings[] = {
    {ERROR_FILE_NOT_FOUND, std::errc::no_such_file_or_directory},
    {ERROR_PATH_NOT_FOUND, std::errc::not_a_directory},
    {ERROR_TOO_MANY_OPEN_FILES, std::errc::too_many_files_open},
    {ERROR_ACCESS_DENIED, std::errc::permission_denied},
    {ERROR_INVALID_HANDLE, std::errc::bad_file_descriptor},
    {ERROR_SHARING_VIOLATION, std::errc::device_or_resource_busy},
    {ERROR_DISK_FULL, std::errc::no_space_on_device},
    {ERROR_DIR_NOT_EMPTY, std::errc::directory_not_empty},
    {ERROR_ALREADY_EXISTS, std::errc::file_exists},
};

// The Windows number behind an error: a system-category value is one, a
// generic value windows_error() makes stands for one; 0 for other generic values.
DWORD windows_number_of(std::error_code error)
{
    if (error.category() != std::generic_category())
        return static_cast<DWORD>(error.value());
    for (const auto& [number, value] : portable_meanings) {
        if (error.value() == static_cast<int>(value))
            return number;
    }
    return 0;
}

}  // namespace

std::error_code windows_error(unsigned long number)
{
    if (number == ERROR_SUCCESS)
        return {};
    for (const auto& meaning : portable_meanings) {
        if (meaning.number == number)
            return std::make_error_code(meaning.value);
    }
    return {static_cast<int>(number), std::system_category()};
}

std::error_code last_windows_error()
{
    return windows_error(::GetLastError());
}

std::string system_error_text(std::error_code error)
{
    // A generic value of the C library's own, such as errno after a failed
    // fread, has the C library's words.
    const DWORD number = windows_number_of(error);
    if (number == 0)
        return std::generic_category().message(error.value());
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = 0;
    for (const WORD language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)}) {
        length = ::FormatMessageW(flags, nullptr, number, language, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
        if (length != 0)
            break;
    }
    if (length == 0)
        return "system error " + std::to_string(number);
    std::wstring words(text, length);
    ::LocalFree(text);
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ' || words.back() == L'.'))
        words.pop_back();
    return utf8_from_utf16(words);
}

}  // namespace kelmora::platform
