// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts the source into jobs at line ends, up to its end or its byte 26.

#include "stream_job.h"
#include "streaming_io.h"

namespace kelmora::streaming {

class BlockReader {
public:
    BlockReader(ByteSource& source, const StreamingOptions& options) : source_(source), options_(options) {}

    // Fills the job with the next piece; false at the end of the source.
    bool next(Job& job);

private:
    void read_block(std::string& buffer);
    static std::size_t split_point(const std::string& buffer);
    void scan_long_line(Job& job);

    ByteSource& source_;
    const StreamingOptions& options_;
    std::string carry_;
    bool at_end_ = false;
};

}  // namespace kelmora::streaming
