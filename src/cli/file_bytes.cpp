// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include "io_error.h"
#include "platform/file.h"
#include "platform/replace_file.h"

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

void replace_file(const std::string& path, std::string_view bytes)
{
    switch (platform::replace_file(path, bytes)) {
    case platform::ReplaceResult::replaced: return;
    case platform::ReplaceResult::cannot_create: throw PaneFileError::unable_to_create(path);
    case platform::ReplaceResult::write_failed: throw PaneFileError::stream_write_error();
    }
}

}  // namespace kelmora::cli
