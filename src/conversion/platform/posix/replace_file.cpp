// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelmora::platform {
namespace {

// The file a path names after following its symbolic links, so that saving
// through a link writes the file it points to and keeps the link.
std::string link_target(const std::string& path)
{
    std::filesystem::path target = path;
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(target); ++hop) {
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

}  // namespace

ReplaceResult FileReplacement::begin(const std::string& requested_path)
{
    path_ = link_target(requested_path);
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return ReplaceResult::cannot_create;
    // Renaming would replace a file that may not be written, such as a
    // read-only one; like writing it in place, refuse.
    if (exists && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
        return ReplaceResult::cannot_create;

    std::string new_path = path_ + ".XXXXXX";
    const int descriptor = ::mkostemp(new_path.data(), O_CLOEXEC);
    if (descriptor < 0)
        return ReplaceResult::cannot_create;
    new_path_ = std::move(new_path);
    content_.adopt(descriptor);
    // mkstemp makes the file private; give it the mode a new file would get,
    // or the replaced file's mode.
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(descriptor, mode);
    return ReplaceResult::replaced;
}

ReplaceResult FileReplacement::commit()
{
    if (content_.flush_to_disk() != 0 || content_.close() != 0)
        return ReplaceResult::write_failed;
    if (::rename(new_path_.c_str(), path_.c_str()) != 0)
        return ReplaceResult::cannot_create;
    committed_ = true;
    return ReplaceResult::replaced;
}

}  // namespace kelmora::platform
