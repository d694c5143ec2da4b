// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for a descriptor that does not block, such as a pipe whose reader
// is slow, without deafening the program to a request to end it.

#include <system_error>

namespace kelmora::platform {

// Returns once the descriptor takes bytes again (or has failed, which the
// next write reports), or with EINTR when a request to end the program is
// pending (TerminationRequests); the request stays pending for the event loop.
std::error_code wait_until_writable(int descriptor);

}  // namespace kelmora::platform
