// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard output as the place a list is written to.

#include "conversion/streaming/streaming_io.h"

#include <cstdio>
#include <string_view>

namespace kelmora::cli {

// Standard output, or another stream, as a sink. Throws PaneFileError
// "Stream write error" when the stream takes fewer bytes.
class StreamSink : public ByteSink {
public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    void write(std::string_view bytes) override;
    void flush();

private:
    std::FILE* stream_;
};

// The bytes to the stream, flushed.
void write_all(std::FILE* stream, std::string_view bytes);

}  // namespace kelmora::cli
