// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include "io_error.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/replace_file.h"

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
    platform::File file;
    if (file.open(path, platform::FileAccess::read, platform::FileSharing::others_read) != 0)
        throw PaneFileError::unable_to_open(path);
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        std::size_t count = 0;
        if (file.read(chunk, sizeof chunk, count) != 0)
            throw PaneFileError::unable_to_open(path);
        if (count == 0)
            return bytes;
        bytes.append(chunk, count);
    }
}

void write_all(std::FILE* stream, std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0)
        throw PaneFileError::stream_write_error();
}

namespace {

void copy_from(platform::File& file, std::uint64_t offset, ByteSink& sink)
{
    std::vector<char> block(256 * 1024);
    for (;;) {
        std::size_t count = 0;
        if (file.read_at(offset, block.data(), block.size(), count) != 0)
            throw PaneFileError::stream_write_error();
        if (count == 0)
            return;
        sink.write(std::string_view(block.data(), count));
        offset += count;
    }
}

void write_to(platform::File& file, std::string_view bytes)
{
    if (file.write(bytes.data(), bytes.size()) != 0)
        throw PaneFileError::stream_write_error();
}

void throw_unless_replaced(platform::ReplaceResult result, const std::string& path)
{
    switch (result) {
    case platform::ReplaceResult::replaced: return;
    case platform::ReplaceResult::cannot_create: throw PaneFileError::unable_to_create(path);
    case platform::ReplaceResult::write_failed: throw PaneFileError::stream_write_error();
    }
}

}  // namespace

void replace_file(const std::string& path, std::string_view bytes)
{
    throw_unless_replaced(platform::replace_file(path, bytes), path);
}

ReplacementFile::ReplacementFile(const std::string& path) : path_(path)
{
    throw_unless_replaced(replacement_.begin(path), path_);
}

void ReplacementFile::write(std::string_view bytes)
{
    write_to(replacement_.content(), bytes);
}

void ReplacementFile::write_at(std::uint64_t offset, std::string_view bytes)
{
    if (replacement_.content().write_at(offset, bytes.data(), bytes.size()) != 0)
        throw PaneFileError::stream_write_error();
}

void ReplacementFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_from(replacement_.content(), offset, sink);
}

void ReplacementFile::commit()
{
    throw_unless_replaced(replacement_.commit(), path_);
}

InputBytes::InputBytes(const std::optional<std::string>& path) : name_(path.value_or("-"))
{
    if (path && file_.open(*path, platform::FileAccess::read, platform::FileSharing::others_read) != 0)
        throw PaneFileError::unable_to_open(name_);
}

std::size_t InputBytes::read(char* buffer, std::size_t size)
{
    if (!file_.is_open()) {
        const std::size_t count = std::fread(buffer, 1, size, stdin);
        if (count == 0 && std::ferror(stdin))
            throw PaneFileError::unable_to_open(name_);
        return count;
    }
    std::size_t count = 0;
    if (file_.read(buffer, size, count) != 0)
        throw PaneFileError::unable_to_open(name_);
    return count;
}

SpoolFile::SpoolFile()
{
    const std::string folder = platform::temporary_folder();
    if (file_.create_nameless(folder) != 0)
        throw PaneFileError::unable_to_create(platform::path_in_folder(folder, "kelmora-XXXXXX"));
}

void SpoolFile::write(std::string_view bytes)
{
    write_to(file_, bytes);
}

void SpoolFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_from(file_, offset, sink);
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
