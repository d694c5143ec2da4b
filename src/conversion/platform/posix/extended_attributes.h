// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Carrying a replaced file's extended attributes over to its new content.

#include <string>

namespace kelmora::platform {

// Gives the open file every extended attribute of the file at `path` that
// the system lets this program set: the user's own attributes, and the POSIX
// ACL, which lives in system.posix_acl_access. File capabilities
// (security.capability) are privileges of the old content and, like
// set-user-ID, never carried over. A file system without extended attributes
// has none to carry.
void copy_extended_attributes(const std::string& path, int descriptor);

}  // namespace kelmora::platform
