// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors of the platform layer: a std::error_code, empty for success.
//
// POSIX gives errno in the generic category. Windows gives the numbers that
// have a portable meaning as generic values too (platform/win32/windows_error.h)
// and every other number in the system category, as GetLastError() gave it.
// The core turns them into the I/O codes a user sees (system_error_codes.h).

#include <string>
#include <system_error>

namespace kelmora::platform {

// The system's own words for the error, in English where the system has them
// ("No space left on device"), without a full stop; for kelmora-convert's messages.
std::string system_error_text(std::error_code error);

}  // namespace kelmora::platform
