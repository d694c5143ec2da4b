// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/standard_input.h"

#include "conversion/platform/posix/errno_error.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kelmora::platform {

// Waits in poll on standard input and a private pipe at once, so that a byte cancel() writes from
// another thread ends a blocked read. Nothing takes that byte out again, so every later read
// returns at once too. Without the pipe, read() blocks on standard input alone and cancel() does
// nothing.
StandardInput::StandardInput()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return;  // reads then wait on standard input alone
    for (const int end : ends)
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    cancelled_[0] = ends[0];
    cancelled_[1] = ends[1];
}

StandardInput::~StandardInput()
{
    for (const auto end : cancelled_) {
        if (end >= 0)
            ::close(static_cast<int>(end));
    }
}

std::error_code StandardInput::read(char* data, std::size_t size, std::size_t& count)
{
    count = 0;
    for (;;) {
        if (cancelled_[0] >= 0) {
            pollfd waits[2] = {{.fd = static_cast<int>(cancelled_[0]), .events = POLLIN, .revents = 0},
                               {.fd = STDIN_FILENO, .events = POLLIN, .revents = 0}};
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return last_errno_error();
            }
            // Checked before standard input, so a cancelled read returns no bytes even when input
            // is ready.
            if (waits[0].revents != 0)
                return {};
        }
        // A hangup also ends the poll; this read then returns 0, the end of the input.
        const ssize_t done = ::read(STDIN_FILENO, data, size);
        if (done >= 0) {
            count = static_cast<std::size_t>(done);
            return {};
        }
        if (errno != EINTR)
            return last_errno_error();
    }
}

void StandardInput::cancel() noexcept
{
    if (cancelled_[1] < 0)
        return;
    const char byte = 0;
    while (::write(static_cast<int>(cancelled_[1]), &byte, 1) < 0 && errno == EINTR) {
    }
}

}  // namespace kelmora::platform
