// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_folder.h"

#include "io_error.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelmora {

ScratchFolder::ScratchFolder(std::string base) : base_(std::move(base))
{
    if (base_.empty()) {
        const char* temp = std::getenv("TMPDIR");
        base_ = (temp != nullptr && *temp != '\0') ? temp : "/tmp";
    }
}

ScratchFolder::~ScratchFolder()
{
    remove();
}

bool ScratchFolder::folder_is_ours() const
{
    struct stat info {};
    return !folder_.empty() && ::lstat(folder_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

std::string ScratchFolder::file(std::string_view name)
{
    if (!folder_is_ours()) {
        std::string pattern = base_ + "/kelmora-XXXXXX";
        std::vector<char> writable(pattern.begin(), pattern.end());
        writable.push_back('\0');
        if (::mkdtemp(writable.data()) == nullptr)
            throw PaneFileError::unable_to_create(std::string(name));
        folder_ = writable.data();
    }
    std::string path = folder_;
    path += '/';
    path += name;
    return path;
}

void ScratchFolder::remove() noexcept
{
    if (folder_.empty() || !folder_is_ours())
        return;
    if (DIR* listing = ::opendir(folder_.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            ::unlink((folder_ + '/' + name).c_str());
        }
        ::closedir(listing);
    }
    ::rmdir(folder_.c_str());
    folder_.clear();
}

}  // namespace kelmora
