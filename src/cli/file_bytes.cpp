// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include "io_error.h"

#include <cerrno>
#include <cstdlib>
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

namespace {

void write_fully(int descriptor, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw PaneFileError::stream_write_error();
        done += static_cast<std::size_t>(written);
    }
}

void copy_descriptor(int descriptor, std::uint64_t offset, ByteSink& sink)
{
    std::vector<char> block(256 * 1024);
    for (;;) {
        const ssize_t count = ::pread(descriptor, block.data(), block.size(), static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw PaneFileError::stream_write_error();
        if (count == 0)
            return;
        sink.write(std::string_view(block.data(), static_cast<std::size_t>(count)));
        offset += static_cast<std::uint64_t>(count);
    }
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& requested_path)
    : requested_path_(requested_path), path_(link_target(requested_path))
{
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw PaneFileError::unable_to_create(requested_path_);
    // Renaming would replace a file that may not be written, such as a
    // read-only one; like writing it in place, refuse.
    if (exists && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
        throw PaneFileError::unable_to_create(requested_path_);

    std::string pattern = path_ + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    descriptor_ = ::mkstemp(temporary.data());
    if (descriptor_ < 0)
        throw PaneFileError::unable_to_create(requested_path_);
    temporary_path_ = temporary.data();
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
    ::fchmod(descriptor_, mode);
}

ReplacementFile::~ReplacementFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!committed_)
        ::unlink(temporary_path_.c_str());
}

void ReplacementFile::write(std::string_view bytes)
{
    write_fully(descriptor_, bytes);
}

void ReplacementFile::write_at(std::uint64_t offset, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw PaneFileError::stream_write_error();
        done += static_cast<std::size_t>(written);
    }
}

void ReplacementFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_descriptor(descriptor_, offset, sink);
}

void ReplacementFile::commit()
{
    if (::fsync(descriptor_) != 0 && errno != EINVAL)
        throw PaneFileError::stream_write_error();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        throw PaneFileError::stream_write_error();
    if (::rename(temporary_path_.c_str(), path_.c_str()) != 0)
        throw PaneFileError::unable_to_create(requested_path_);
    committed_ = true;
}

void replace_file(const std::string& requested_path, std::string_view bytes)
{
    ReplacementFile file(requested_path);
    file.write(bytes);
    file.commit();
}

InputBytes::InputBytes(const std::optional<std::string>& path) : stream_(stdin), name_(path.value_or("-"))
{
    if (!path)
        return;
    stream_ = std::fopen(path->c_str(), "rb");
    if (stream_ == nullptr)
        throw PaneFileError::unable_to_open(name_);
    struct stat info {};
    if (::fstat(::fileno(stream_), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream_);
        throw PaneFileError::unable_to_open(name_);
    }
}

InputBytes::~InputBytes()
{
    if (stream_ != stdin)
        std::fclose(stream_);
}

std::size_t InputBytes::read(char* buffer, std::size_t size)
{
    const std::size_t count = std::fread(buffer, 1, size, stream_);
    if (count == 0 && std::ferror(stream_))
        throw PaneFileError::unable_to_open(name_);
    return count;
}

SpoolFile::SpoolFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kelmora-rows-XXXXXX";
    descriptor_ = ::mkstemp(pattern.data());
    if (descriptor_ < 0)
        throw PaneFileError::unable_to_create(pattern);
    ::unlink(pattern.c_str());
}

SpoolFile::~SpoolFile()
{
    ::close(descriptor_);
}

void SpoolFile::write(std::string_view bytes)
{
    write_fully(descriptor_, bytes);
}

void SpoolFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_descriptor(descriptor_, offset, sink);
}

void StreamSink::write(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        throw PaneFileError::stream_write_error();
}

void StreamSink::flush()
{
    if (std::fflush(stream_) != 0)
        throw PaneFileError::stream_write_error();
}

}  // namespace kelmora::cli
