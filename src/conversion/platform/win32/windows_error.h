// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Windows error number as the platform layer's error, mapped here once.

#include <system_error>

namespace kelmora::platform {

// The numbers with a portable meaning (a missing file or path, no handles,
// refused access, a bad handle, a sharing violation, a full disk, a folder
// that is not empty, a file that exists) become generic values, each the one
// whose I/O code is the number's own; every other number stays as it is, in
// the system category. 0 is success. Code that tells numbers apart, such as
// a retry on a sharing violation, does so on the number, before mapping it.
std::error_code windows_error(unsigned long number);

// windows_error(GetLastError()).
std::error_code last_windows_error();

}  // namespace kelmora::platform
