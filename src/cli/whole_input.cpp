// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/whole_input.h"

#include "cli/c_stream_error.h"
#include "conversion/errors/file_errors.h"
#include "conversion/files/file_bytes.h"

namespace kelmora::cli {

// Reads a whole stream in 64 KiB chunks, or a whole file through read_file_bytes, into one string.
std::string read_all(std::FILE* stream, const std::string& name)
{
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, stream);
        bytes.append(chunk, count);
        // A short count means the end or an error, which ferror tells apart. Input of exactly
        // 65536 bytes takes a second read, which returns 0.
        if (count < sizeof chunk) {
            if (std::ferror(stream))
                throw unable_to_open(name, last_stream_error());
            return bytes;
        }
    }
}

std::string read_all(const std::string& path)
{
    return *read_file_bytes(path);
}

}  // namespace kelmora::cli
