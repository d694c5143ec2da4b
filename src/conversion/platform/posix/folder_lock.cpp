// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/folder_lock.h"

#include "conversion/platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kelmora::platform {
namespace {

// Open file description locks (Linux) conflict within one process too, and
// closing another descriptor of the file does not drop them; elsewhere the
// process-wide record locks.
#ifdef F_OFD_SETLK
constexpr int set_lock = F_OFD_SETLK;
#else
constexpr int set_lock = F_SETLK;
#endif

// Does not wait: a conflicting lock held elsewhere makes this return false at once.
bool lock_whole_file(int descriptor)
{
    // Zeroed l_start and l_len with SEEK_SET cover the file to its end, however long; open file
    // description locks also require l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(descriptor, set_lock, &lock) == 0;
}

int open_lock_file(const std::string& folder, int extra_flags)
{
    return ::open(path_in_folder(folder, folder_lock_name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | extra_flags, 0600);
}

}  // namespace

FolderLock::FolderLock(const std::string& folder)
{
    const int descriptor = open_lock_file(folder, O_CREAT);
    if (descriptor < 0)
        return;
    if (!lock_whole_file(descriptor)) {
        ::close(descriptor);
        return;
    }
    handle_ = descriptor;
}

// Closing the descriptor gives up the lock; a second call finds no_handle and does nothing.
void FolderLock::release() noexcept
{
    if (handle_ != no_handle)
        ::close(static_cast<int>(handle_));
    handle_ = no_handle;
}

void remove_abandoned_private_folders(const std::string& base, std::string_view prefix) noexcept
{
    std::vector<std::string> candidates;
    if (DIR* listing = ::opendir(base.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            // With the prefix "kelmora-" (8 characters) only names of 14 characters pass.
            if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
                candidates.push_back(path_in_folder(base, name));
        }
        ::closedir(listing);
    }
    for (const std::string& folder : candidates) {
        if (!is_private_folder(folder))
            continue;
        // Without O_CREAT, a folder whose program has not made its lock file yet fails here and is
        // kept.
        const int descriptor = open_lock_file(folder, 0);
        if (descriptor < 0)
            continue;
        // The descriptor stays open until the removal ends, so the lock is held throughout.
        if (lock_whole_file(descriptor))
            remove_folder_with_files(folder);
        ::close(descriptor);
    }
}

}  // namespace kelmora::platform
