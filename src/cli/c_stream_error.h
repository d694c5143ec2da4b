// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <system_error>

namespace kelmora::cli {

// The error a failed call of the C library's streams left in errno.
inline std::error_code last_stream_error()
{
    return {errno, std::generic_category()};
}

}  // namespace kelmora::cli
