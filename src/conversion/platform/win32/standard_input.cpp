// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/standard_input.h"

#include "conversion/platform/win32/windows_error.h"

#include <windows.h>

#include <algorithm>

namespace kelmora::platform {
namespace {

// ReadFile takes at most a DWORD of bytes at a time.
constexpr std::size_t largest_transfer = 1u << 30;
// An anonymous pipe cannot be waited on: its bytes are looked for this often.
constexpr DWORD pipe_poll_ms = 10;

enum class Wait { ready, cancelled, ended, failed };

// Until a pipe holds bytes or is closed, or the event is set.
Wait wait_for_pipe(HANDLE input, HANDLE cancelled)
{
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr))
            return ::GetLastError() == ERROR_BROKEN_PIPE ? Wait::ended : Wait::failed;
        if (available > 0)
            return Wait::ready;
        if (::WaitForSingleObject(cancelled, pipe_poll_ms) == WAIT_OBJECT_0)
            return Wait::cancelled;
    }
}

// Until the console has input or the event is set.
Wait wait_for_console(HANDLE input, HANDLE cancelled)
{
    const HANDLE handles[] = {cancelled, input};
    switch (::WaitForMultipleObjects(2, handles, FALSE, INFINITE)) {
    case WAIT_OBJECT_0: return Wait::cancelled;
    case WAIT_OBJECT_0 + 1: return Wait::ready;
    default: return Wait::failed;
    }
}

Wait wait_for(HANDLE input, HANDLE cancelled)
{
    if (cancelled == nullptr)
        return Wait::ready;
    if (::WaitForSingleObject(cancelled, 0) == WAIT_OBJECT_0)
        return Wait::cancelled;
    DWORD mode = 0;
    switch (::GetFileType(input)) {
    case FILE_TYPE_PIPE: return wait_for_pipe(input, cancelled);
    case FILE_TYPE_CHAR: return ::GetConsoleMode(input, &mode) ? wait_for_console(input, cancelled) : Wait::ready;
    default: return Wait::ready;  // a file or NUL never keeps a read waiting
    }
}

}  // namespace

StandardInput::StandardInput()
{
    if (const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr))
        cancelled_[0] = reinterpret_cast<std::intptr_t>(event);
}

StandardInput::~StandardInput()
{
    if (cancelled_[0] != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(cancelled_[0]));
}

std::error_code StandardInput::read(char* data, std::size_t size, std::size_t& count)
{
    count = 0;
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    // A program started without standard input reads it as empty.
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return {};
    const HANDLE cancelled = cancelled_[0] == -1 ? nullptr : reinterpret_cast<HANDLE>(cancelled_[0]);
    switch (wait_for(input, cancelled)) {
    case Wait::cancelled:
    case Wait::ended: return {};
    case Wait::failed: return last_windows_error();
    case Wait::ready: break;
    }
    DWORD done = 0;
    if (!::ReadFile(input, data, static_cast<DWORD>(std::min(size, largest_transfer)), &done, nullptr)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_BROKEN_PIPE ? std::error_code() : windows_error(error);
    }
    count = done;
    return {};
}

void StandardInput::cancel() noexcept
{
    if (cancelled_[0] != -1)
        ::SetEvent(reinterpret_cast<HANDLE>(cancelled_[0]));
}

}  // namespace kelmora::platform
