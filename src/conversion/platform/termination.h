// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's requests to end the program (SIGINT, SIGTERM and SIGHUP on
// POSIX; the console's Ctrl+C, Ctrl+Break, close, log-off and shut-down events
// on Windows), turned into a handle that an event loop can watch, so that the
// program ends as if its window were closed and removes its private folder.

#include <cstdint>

namespace kelmora::platform {

class TerminationRequests {
public:
    // Takes the requests over from the default handling, which ends the
    // program at once; one object at a time.
    TerminationRequests();
    // Hands them back to the default handling.
    ~TerminationRequests();
    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

    // POSIX: a descriptor that becomes readable; Windows: an event that is
    // signalled. -1 when the requests could not be taken over.
    std::intptr_t handle() const { return handle_; }

    // Whether a request came since the last call; clears it.
    bool take() noexcept;

private:
    std::intptr_t handle_ = -1;
};

}  // namespace kelmora::platform
