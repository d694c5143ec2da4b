// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_blocks.h"

#include "conversion/errors/file_errors.h"

#include <vector>

namespace kelmora::cli {

// Writes an output's bytes through platform::File and copies them on to a sink, turning a system
// error into a stream write error that names the file. The copy reads at explicit offsets until a
// read yields nothing.
void write_to_file(platform::File& file, const std::string& name, std::string_view bytes)
{
    if (const auto error = file.write(bytes.data(), bytes.size()))
        throw stream_write_error(name, error);
}

void copy_file_to(ByteSink& sink, platform::File& file, const std::string& name, std::uint64_t offset)
{
    std::vector<char> block(256 * 1024);
    for (;;) {
        std::size_t count = 0;
        if (const auto error = file.read_at(offset, block.data(), block.size(), count))
            throw stream_write_error(name, error);
        if (count == 0)
            return;
        sink.write(std::string_view(block.data(), count));
        // A read may bring less than a block, so the offset moves by what came, not by the block
        // size.
        offset += count;
    }
}

}  // namespace kelmora::cli
