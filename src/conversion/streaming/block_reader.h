// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts the source into jobs at line ends, up to its end or its byte 26.

#include "conversion/streaming/stream_job.h"
#include "conversion/streaming/streaming_io.h"

#include <exception>

namespace kelmora::streaming {

// The byte 26 that ended the source, if one did.
struct EndOfFileMark {
    bool text_after = false;     // more than blanks and line ends follow it: they would be lost
    bool at_line_start = false;  // it starts a line
    std::string text;            // its line from it on, as much as an error shows
    std::uint64_t column = 1;    // its column, in characters
};

class BlockReader {
public:
    BlockReader(ByteSource& source, const StreamingOptions& options) : source_(source), options_(options) {}

    // Fills the job with the next piece; false at the end of the source.
    bool next(Job& job);
    // Once next() returned false.
    const EndOfFileMark& end_of_file_mark() const { return mark_; }

private:
    void read_block(ReadBuffer& buffer);
    bool keep_lines_before_failure(ReadBuffer& input);
    void look_past_end_of_file(std::string_view from_mark);
    void count_line_characters(std::string_view read);
    void scan_long_line(Job& job);

    ByteSource& source_;
    const StreamingOptions& options_;
    std::string carry_;
    bool at_end_ = false;
    int last_byte_ = -1;  // of what was read so far; -1 before the first
    std::uint64_t line_characters_ = 0;  // read so far since the last line end
    EndOfFileMark mark_;
    std::exception_ptr source_failure_;  // thrown once the lines before it are converted
};

}  // namespace kelmora::streaming
