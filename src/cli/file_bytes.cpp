// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include "io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelmora::cli {

std::string read_all(std::FILE* stream, const std::string& name)
{
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, stream);
        bytes.append(chunk, count);
        if (count < sizeof chunk) {
            if (std::ferror(stream))
                throw PaneFileError::unable_to_open(name);
            return bytes;
        }
    }
}

std::string read_all(const std::string& path)
{
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        throw PaneFileError::unable_to_open(path);
    struct stat info {};
    if (::fstat(::fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        throw PaneFileError::unable_to_open(path);
    }
    try {
        std::string bytes = read_all(stream, path);
        std::fclose(stream);
        return bytes;
    } catch (...) {
        std::fclose(stream);
        throw;
    }
}

void write_all(std::FILE* stream, std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0)
        throw PaneFileError::stream_write_error();
}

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

void replace_file(const std::string& requested_path, std::string_view bytes)
{
    const std::string path = link_target(requested_path);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw PaneFileError::unable_to_create(requested_path);
    // Renaming would replace a file that may not be written, such as a
    // read-only one; like writing it in place, refuse.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        throw PaneFileError::unable_to_create(requested_path);

    std::string pattern = path + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        throw PaneFileError::unable_to_create(requested_path);
    const std::string temporary_path = temporary.data();

    auto fail = [&](PaneFileError error) {
        ::close(descriptor);
        ::unlink(temporary_path.c_str());
        throw error;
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
            fail(PaneFileError::stream_write_error());
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        fail(PaneFileError::stream_write_error());
    if (::close(descriptor) != 0) {
        ::unlink(temporary_path.c_str());
        throw PaneFileError::stream_write_error();
    }
    if (::rename(temporary_path.c_str(), path.c_str()) != 0) {
        ::unlink(temporary_path.c_str());
        throw PaneFileError::unable_to_create(requested_path);
    }
}

}  // namespace kelmora::cli
