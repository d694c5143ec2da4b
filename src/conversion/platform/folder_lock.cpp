// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/folder_lock.h"

namespace kelmora::platform {

// Moves a held lock between objects, closing the target's old one first and leaving the source
// empty.
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        release();
        handle_ = other.handle_;
        other.handle_ = no_handle;
    }
    return *this;
}

}  // namespace kelmora::platform
