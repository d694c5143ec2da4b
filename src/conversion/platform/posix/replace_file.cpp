// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

ReplaceResult replace_file(const std::string& requested_path, std::string_view bytes)
{
    const std::string path = link_target(requested_path);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return ReplaceResult::cannot_create;
    // Renaming would replace a file that may not be written, such as a
    // read-only one; like writing it in place, refuse.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return ReplaceResult::cannot_create;

    std::string pattern = path + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return ReplaceResult::cannot_create;
    const std::string temporary_path = temporary.data();

    auto fail = [&](ReplaceResult result) {
        ::close(descriptor);
        ::unlink(temporary_path.c_str());
        return result;
    };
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

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(ReplaceResult::write_failed);
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        return fail(ReplaceResult::write_failed);
    if (::close(descriptor) != 0) {
        ::unlink(temporary_path.c_str());
        return ReplaceResult::write_failed;
    }
    if (::rename(temporary_path.c_str(), path.c_str()) != 0) {
        ::unlink(temporary_path.c_str());
        return ReplaceResult::cannot_create;
    }
    return ReplaceResult::replaced;
}

}  // namespace kelmora::platform
