// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The I/O codes a user sees for the platform layer's errors, in one table.
//
// Generic values (errno, and the Windows numbers with a portable meaning)
// map to the code with the same meaning for a user: missing file 2, missing
// folder or bad name 3, no handles 4, refused access 5, bad handle 6, full
// disk 101, device failures 162; any other value stays. System-category values
// are the other Windows numbers and map as the original program mapped them:
// 19 to 31 (write-protected disk and the other device errors) become 150 to
// 162, every other number stays (15 invalid drive, 80 file exists, ...).

#include <string>
#include <system_error>

namespace kelmora {

int io_code_from_system_error(std::error_code error);

// The code for a failed open or delete of `path`. On POSIX a missing file and
// a missing folder on its way are the same errno; the folder is looked up to
// tell them apart, 2 or 3, as Windows does by itself.
int io_code_for_path_failure(std::error_code error, const std::string& path);

}  // namespace kelmora
