// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/folder_lock.h"

#include "conversion/platform/file.h"
#include "conversion/platform/folders.h"
#include "conversion/platform/win32/utf16.h"

#include <windows.h>

#include <vector>

namespace kelmora::platform {

// Marks a private folder as in use by keeping a file in it open, and clears away folders whose
// program has ended. The system closes the handle however a program ends, so a lock file that can
// be deleted shows that its owner is gone. The owner must release the lock before removing its own
// folder. A lock that cannot be taken is not reported here.
FolderLock::FolderLock(const std::string& folder)
{
    const auto path = utf16_from_utf8(path_in_folder(folder, folder_lock_name));
    if (!path)
        return;
    // Without FILE_SHARE_DELETE nobody can delete the file while it is open.
    const HANDLE file = ::CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        handle_ = reinterpret_cast<std::intptr_t>(file);
}

void FolderLock::release() noexcept
{
    if (handle_ != no_handle)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = no_handle;
}

// Collects the names first and deletes after the listing is closed, so that the deletions do not
// disturb it.
void remove_abandoned_private_folders(const std::string& base, std::string_view prefix) noexcept
{
    const auto pattern = utf16_from_utf8(path_in_folder(base, prefix) + "*");
    if (!pattern)
        return;
    std::vector<std::string> candidates;
    WIN32_FIND_DATAW entry;
    const HANDLE listing = ::FindFirstFileW(pattern->c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = utf8_from_utf16(entry.cFileName);
        // The 6 is the length of random_name_part() and must change with it: a prefix of 8 bytes
        // admits names of 14.
        if (name.size() == prefix.size() + 6 && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            candidates.push_back(path_in_folder(base, name));
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
    for (const std::string& folder : candidates) {
        if (!is_private_folder(folder))
            continue;
        // The lock file can be deleted only when no running program holds it open.
        const auto lock = utf16_from_utf8(path_in_folder(folder, folder_lock_name));
        // A folder without a lock file fails here too and stays, which spares one just created and
        // not yet locked.
        if (lock && ::DeleteFileW(lock->c_str()))
            remove_folder_with_files(folder);
    }
}

}  // namespace kelmora::platform
