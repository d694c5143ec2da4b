// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/decoding_source.h"

#include <algorithm>
#include <cstring>

namespace kelmora {
namespace {

// Serves each read from text already decoded, and only when that is used up decodes another block,
// so one block may feed many small reads.
constexpr std::size_t source_block = 64 * 1024;

}  // namespace

std::size_t DecodingSource::read(char* buffer, std::size_t size)
{
    for (;;) {
        if (handed_ < decoded_.size()) {
            const std::size_t count = std::min(size, decoded_.size() - handed_);
            std::memcpy(buffer, decoded_.data() + handed_, count);
            handed_ += count;
            return count;
        }
        decoded_.clear();
        handed_ = 0;
        if (decoder_.fault())
            throw decoder_.fault()->error();
        if (source_ended_)
            return 0;
        // No decoded text is left here, so bytes read straight into the buffer keep their place in
        // the text.
        if (decoder_.passes_bytes_through())
            return source_.read(buffer, size);
        bytes_.resize(source_block);
        const std::size_t count = source_.read(bytes_.data(), bytes_.size());
        if (count == 0) {
            // Finishing may still give text or a fault, so the loop goes round again before 0 is
            // returned.
            source_ended_ = true;
            decoder_.finish(decoded_);
        } else {
            decoder_.decode(std::string_view(bytes_.data(), count), decoded_);
        }
    }
}

}  // namespace kelmora
