// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard input read as the bytes arrive: each read returns what one system
// read brings, so that a line typed or written into a pipe that stays open is
// converted at once, and a read waiting for more can be called off from
// another thread when the conversion has already failed.

#include "conversion/platform/system_error.h"

#include <cstddef>
#include <cstdint>

namespace kelmora::platform {

class StandardInput {
public:
    StandardInput();
    ~StandardInput();
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

    // Waits for at least one byte and reads up to `size`; `count` is 0 at the
    // end of the input and after cancel().
    std::error_code read(char* data, std::size_t size, std::size_t& count);
    // Ends a read waiting on another thread, and every later one, as at the
    // end of the input.
    void cancel() noexcept;

private:
    // POSIX: a pipe that cancel() writes to, both ends. Windows: an event.
    std::intptr_t cancelled_[2] = {-1, -1};
};

}  // namespace kelmora::platform
