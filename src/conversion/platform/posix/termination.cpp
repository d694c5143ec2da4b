// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/termination.h"

#include "conversion/platform/posix/ending_signals.h"
#include "conversion/platform/posix/errno_error.h"
#include "conversion/platform/posix/writable_wait.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace kelmora::platform {
namespace {

// Turns the ending signals into bytes in one process-wide pipe that can be polled. The constructor
// makes the pipe before it installs the handler and saves the previous actions. The handler writes
// a byte, wait_until_writable() notices it without removing it, and take() drains it. All of them
// share the pipe's ends, so one TerminationRequests at a time owns them.
struct sigaction previous_actions[std::size(ending_signals)];

// The self-pipe: the handler only writes a byte, the event loop reads it.
volatile std::sig_atomic_t pipe_write_end = -1;
int pipe_read_end = -1;

extern "C" void note_request(int)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipe_write_end, &byte, 1);
    errno = saved;
}

bool make_pipe()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    // Not blocking, so that a full pipe cannot hang the handler and take() stops once the pipe is
    // empty.
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    pipe_read_end = ends[0];
    pipe_write_end = ends[1];
    return true;
}

}  // namespace

TerminationRequests::TerminationRequests()
{
    // While one object holds the pipe, a second returns here without touching the handlers.
    if (pipe_read_end >= 0 || !make_pipe())
        return;
    struct sigaction action {};
    action.sa_handler = note_request;
    sigemptyset(&action.sa_mask);
    // The conversions' reads and writes go on; the event loop ends after them.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], &action, &previous_actions[i]);
    handle_ = pipe_read_end;
}

TerminationRequests::~TerminationRequests()
{
    if (handle_ < 0)
        return;
    // The old actions come back before the pipe closes, so that a late signal is not written to a
    // closed descriptor.
    for (std::size_t i = 0; i < std::size(ending_signals); ++i)
        ::sigaction(ending_signals[i], &previous_actions[i], nullptr);
    ::close(pipe_read_end);
    ::close(pipe_write_end);
    pipe_read_end = -1;
    pipe_write_end = -1;
}

std::error_code wait_until_writable(int descriptor)
{
    // The self-pipe holds a byte from a request until the event loop takes it.
    pollfd waits[] = {{descriptor, POLLOUT, 0}, {pipe_read_end, POLLIN, 0}};
    const nfds_t count = pipe_read_end >= 0 ? 2 : 1;
    for (;;) {
        if (::poll(waits, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return last_errno_error();
        }
        // A pending request wins even when the descriptor is writable too.
        if (count == 2 && (waits[1].revents & POLLIN) != 0)
            return errno_error(EINTR);
        if (waits[0].revents != 0)
            return {};
    }
}

bool TerminationRequests::take() noexcept
{
    if (handle_ < 0)
        return false;
    bool requested = false;
    char bytes[16];
    while (::read(pipe_read_end, bytes, sizeof bytes) > 0)
        requested = true;
    return requested;
}

}  // namespace kelmora::platform
