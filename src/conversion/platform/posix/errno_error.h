// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// errno as the platform layer's error.

#include <cerrno>
#include <system_error>

namespace kelmora::platform {

inline std::error_code errno_error(int number)
{
    return {number, std::generic_category()};
}

// The error the last failed system call left in errno.
inline std::error_code last_errno_error()
{
    return errno_error(errno);
}

}  // namespace kelmora::platform
