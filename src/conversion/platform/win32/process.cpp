// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/process.h"

#include "conversion/platform/win32/utf16.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

namespace kelmora::platform {

void prepare_command_line_process()
{
    // In text mode the C library would turn every LF written into CR LF (so
    // CR LF into CR CR LF) and stop reading at a byte 26.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void keep_freed_memory_for_reuse() {}

std::vector<std::string> command_line_arguments(int, char**)
{
    // argv holds the arguments in the ANSI code page, which loses every letter
    // outside it; the UTF-16 command line keeps them all.
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> result;
    if (arguments == nullptr)
        return result;
    for (int i = 1; i < count; ++i)
        result.push_back(utf8_from_utf16(arguments[i]));
    ::LocalFree(arguments);
    return result;
}

void write_to_standard_error(std::string_view text)
{
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode)) {
        // A console shows UTF-16 in any code page; the bytes of UTF-8 only in 65001.
        const auto wide = utf16_from_utf8(text);
        if (wide) {
            std::fflush(stderr);
            DWORD written = 0;
            ::WriteConsoleW(error, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr);
            return;
        }
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace kelmora::platform
