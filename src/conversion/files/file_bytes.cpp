// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/files/file_bytes.h"

#include "conversion/errors/file_errors.h"
#include "conversion/platform/file.h"

namespace kelmora {

// Reads the file in pieces of 64 KiB until a read brings no bytes, and gives up with no result as
// soon as the limit is passed.
std::optional<std::string> read_file_bytes(const std::string& path, std::uint64_t most)
{
    platform::File file;
    if (const auto error = file.open(path, platform::FileAccess::read, platform::FileSharing::others_read))
        throw unable_to_open(path, error);
    if (file.size() > most)
        return std::nullopt;
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        std::size_t count = 0;
        if (const auto error = file.read(chunk, sizeof chunk, count))
            throw unable_to_open(path, error);
        if (count == 0)
            return bytes;
        // The size taken above can be out of date, so each piece is checked too. The subtraction
        // cannot wrap, because bytes never grows past most: with most 100 and 90 bytes held, a
        // piece of 20 is refused.
        if (count > most - bytes.size())
            return std::nullopt;
        bytes.append(chunk, count);
    }
}

}  // namespace kelmora
