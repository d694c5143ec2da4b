// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/win32/utf16.h"

#include <windows.h>

#include <climits>

namespace kelmora::platform {

// Each conversion calls Windows twice, first for the length and then to fill a string of exactly
// that size. Invalid UTF-8 is refused with nullopt, while the way back gives an empty string when
// it cannot convert.
std::optional<std::wstring> utf16_from_utf8(std::string_view text)
{
    // Windows fails on a length of 0, so empty text is answered here and stays apart from the
    // nullopt of a failure.
    if (text.empty())
        return std::wstring();
    if (text.size() > INT_MAX)
        return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8_from_utf16(std::wstring_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace kelmora::platform
