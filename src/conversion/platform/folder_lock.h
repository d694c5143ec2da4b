// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Private folders that outlive their program (killed, or ended by the system
// without a chance to clean up) are found and removed by the next run: each
// folder holds a lock file that its program keeps locked while it runs, with
// an fcntl lock on POSIX, open without delete sharing on Windows.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora::platform {

inline constexpr std::string_view folder_lock_name = "kelmora.lock";

// The lock of one private folder, held from construction until release().
class FolderLock {
public:
    FolderLock() = default;
    // Creates the lock file in `folder` and takes its lock; held() tells
    // whether that worked.
    explicit FolderLock(const std::string& folder);
    ~FolderLock() { release(); }
    FolderLock(FolderLock&& other) noexcept : handle_(other.handle_) { other.handle_ = no_handle; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return handle_ != no_handle; }
    void release() noexcept;

private:
    static constexpr std::intptr_t no_handle = -1;
    std::intptr_t handle_ = no_handle;
};

// Removes the folders in `base` named `prefix` and six characters whose lock
// no running program holds. A folder without a lock file, a link, or a folder
// that is not a private folder of this user is left alone.
void remove_abandoned_private_folders(const std::string& base, std::string_view prefix) noexcept;

}  // namespace kelmora::platform
