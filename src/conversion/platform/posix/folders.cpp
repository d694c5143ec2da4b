// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/folders.h"

#include "conversion/platform/posix/errno_error.h"
#include "conversion/platform/posix/removed_on_signal.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora::platform {

// Creates, checks and deletes folders closed to other users, and builds paths in them. A
// FolderRemovedOnSignal registers its new folder with remove_on_signal; its destructor only gives
// the ticket back, so deleting is left to remove_folder_with_files. An empty TMPDIR counts as
// unset.
std::string temporary_folder()
{
    const char* temp = std::getenv("TMPDIR");
    return (temp != nullptr && *temp != '\0') ? temp : "/tmp";
}

std::string create_private_folder(const std::string& base, std::string_view prefix, std::error_code& error)
{
    // mkdtemp fills in the six X in place and creates the folder with mode 0700.
    std::string pattern = path_in_folder(base, prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = last_errno_error();
        return {};
    }
    error.clear();
    return pattern;
}

FolderRemovedOnSignal::FolderRemovedOnSignal(const std::string& base, std::string_view prefix, std::error_code& error)
{
    const SignalsHeld held;
    path_ = create_private_folder(base, prefix, error);
    // With no slot left the ticket is -1: the folder exists all the same, but no signal removes
    // it.
    if (!path_.empty())
        ticket_ = remove_on_signal(path_, KeptEntry::folder_with_files);
}

FolderRemovedOnSignal::~FolderRemovedOnSignal()
{
    keep_after_signal(ticket_);
}

bool is_private_folder(const std::string& path)
{
    struct stat info {};
    // Mode 0700 passes; 0750 leaves 0050 after the mask and fails.
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

// unlink fails on a subfolder, so rmdir then fails too and the outer folder stays.
void remove_folder_with_files(const std::string& path) noexcept
{
    if (DIR* listing = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            ::unlink(path_in_folder(path, name).c_str());
        }
        ::closedir(listing);
    }
    ::rmdir(path.c_str());
}

std::string path_in_folder(const std::string& folder, std::string_view name)
{
    // An empty folder also gets the separator: "" and "a" give "/a".
    std::string path = folder;
    if (!ends_with_separator(path))
        path += '/';
    path += name;
    return path;
}

bool ends_with_separator(std::string_view path)
{
    return path.ends_with('/');
}

}  // namespace kelmora::platform
