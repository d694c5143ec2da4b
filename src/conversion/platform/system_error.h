// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// System errors and the I/O codes a user sees for them.
//
// A SystemError is errno on POSIX and the GetLastError() number on Windows;
// 0 means success. Windows numbers map as the original program mapped them:
// 19 to 31 (write-protected disk and the other device errors) become 150 to
// 162, a sharing violation (32), a folder that is not empty (145) and a file
// that already exists (183) become 5 "Access denied", a full disk (112) 101
// "Disk Full", every other number stays (2 file not found, 3 path not found,
// 4 no handles, 5 access denied). POSIX errno values map to the code with the
// same meaning for a user: missing file 2, missing folder 3, no handles 4,
// refused access 5, full disk 101, device failures 162.

#include <string>

namespace kelmora::platform {

using SystemError = int;

int io_code_from_system_error(SystemError error);

// The system's own words for the error, in English where the system has them
// ("No space left on device"), without a full stop; for kelmora-convert's messages.
std::string system_error_text(SystemError error);

// The code for a failed open or delete of `path`. On POSIX a missing file and
// a missing folder on its way are the same errno; this tells them apart, 2 or 3,
// as Windows does by itself.
int io_code_for_path_failure(SystemError error, const std::string& path);

}  // namespace kelmora::platform
