// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The source of a streaming conversion, decoded block by block
// (text_decoder.h). Once a text is known to be UTF-8 its bytes are read
// straight into the reader's buffer, as without decoding.

#include "conversion/streaming/streaming_io.h"
#include "conversion/text/text_decoder.h"

#include <string>

namespace kelmora {

class DecodingSource : public ByteSource {
public:
    explicit DecodingSource(ByteSource& source) : source_(source) {}

    // Throws what the source throws, and IoError "Invalid input" naming the
    // line of a unit that cannot be decoded, on the read after the one that
    // gave the text in front of it: the lines before it are converted first,
    // so that an error on one of them comes first, as in the source.
    std::size_t read(char* buffer, std::size_t size) override;
    void cancel() noexcept override { source_.cancel(); }

private:
    ByteSource& source_;
    TextDecoder decoder_;
    std::string bytes_;
    std::string decoded_;
    std::size_t handed_ = 0;  // of the decoded text, to the reader
    bool source_ended_ = false;
};

}  // namespace kelmora
