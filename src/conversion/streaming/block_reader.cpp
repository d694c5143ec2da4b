// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/block_reader.h"

#include "conversion/text/line_ends.h"
#include "conversion/text/source_line.h"

#include <algorithm>
#include <cstring>

namespace kelmora::streaming {
namespace {

// Enough bytes for the first 80 characters of any line.
constexpr std::size_t kept_line_start = max_character_bytes * shown_line_characters;

}  // namespace

// Fills the job with the next piece; false at the end of the source.
bool BlockReader::next(Job& job)
{
    if (source_failure_)
        std::rethrow_exception(source_failure_);
    job.scanned_line = false;
    job.input.assign(carry_);
    carry_.clear();
    for (;;) {
        if (at_end_)
            return !job.input.empty();
        try {
            read_block(job.input);
        } catch (...) {
            if (!keep_lines_before_failure(job.input))
                throw;
            source_failure_ = std::current_exception();
            return true;
        }
        if (at_end_)
            continue;
        if (const std::size_t split = after_last_whole_line_end(job.input); split > 0) {
            carry_.assign(std::string_view(job.input).substr(split));
            job.input.shrink_to(split);
            return true;
        }
        if (job.input.size() > options_.long_line) {
            scan_long_line(job);
            return true;
        }
    }
}

// Appends what one read of the source brings, up to a block and up to its
// byte 26. A file fills the block; a pipe gives what has come, so that its
// lines are converted without waiting for the next ones.
void BlockReader::read_block(ReadBuffer& buffer)
{
    const std::size_t start = buffer.size();
    const std::size_t count = source_.read(buffer.room_for(options_.block_size), options_.block_size);
    buffer.grow_by(count);
    at_end_ = count == 0;
    const std::string_view read(buffer);
    const void* const stop = std::memchr(read.data() + start, end_of_file_char, count);
    const std::size_t end =
        stop != nullptr ? static_cast<std::size_t>(static_cast<const char*>(stop) - read.data()) : read.size();
    count_line_characters(read.substr(start, end - start));
    if (stop != nullptr) {
        const int before = end > 0 ? static_cast<unsigned char>(read[end - 1]) : last_byte_;
        mark_.at_line_start = before < 0 || is_line_end(static_cast<char>(before));
        mark_.column = line_characters_ + 1;
        look_past_end_of_file(read.substr(end));
        buffer.shrink_to(end);
        at_end_ = true;
    } else if (count > 0) {
        last_byte_ = static_cast<unsigned char>(read.back());
    }
}

// A source that fails after whole lines: they are converted first, so that an
// error on one of them comes first, as in the source. The line that the
// failure cuts off is dropped, and so is all from a byte 26 on.
bool BlockReader::keep_lines_before_failure(ReadBuffer& input)
{
    const std::string_view read = up_to_end_of_file(input);
    const bool ends_with_cr = !read.empty() && may_start_two_byte_line_end(read.back());
    const std::size_t whole_lines = ends_with_cr ? read.size() : after_last_whole_line_end(read);
    input.shrink_to(whole_lines);
    return whole_lines > 0;
}

// The characters of the line that the bytes read last leave open.
void BlockReader::count_line_characters(std::string_view read)
{
    const std::size_t last_end = find_last_line_end_byte(read);
    if (last_end != std::string_view::npos) {
        line_characters_ = 0;
        read.remove_prefix(last_end + 1);
    }
    line_characters_ += character_count(read);
}

// Reads on after the byte 26 until more than blanks and line ends come, and
// keeps the mark's line from the mark on, as the error would show it.
void BlockReader::look_past_end_of_file(std::string_view from_mark)
{
    bool text_complete = false;
    const auto take = [&](std::string_view bytes) {
        for (const char c : bytes) {
            if (!text_complete) {
                text_complete = is_line_end(c) || mark_.text.size() == kept_line_start;
                if (!text_complete)
                    mark_.text += c;
            }
            mark_.text_after = mark_.text_after || !may_follow_end_of_file(c);
            if (mark_.text_after && text_complete)
                return true;
        }
        return false;
    };
    if (take(from_mark))
        return;
    std::string more(options_.block_size, '\0');
    while (const std::size_t count = source_.read(more.data(), more.size())) {
        if (take(std::string_view(more.data(), count)))
            return;
    }
}

// The buffer holds the start of a line longer than the limit: read the
// rest of it through the scanner, keeping only its first bytes.
void BlockReader::scan_long_line(Job& job)
{
    job.scanned_line = true;
    job.line.reset();
    job.line_start.clear();
    job.line_shown_start.clear();
    job.line_leading_blanks = 0;
    job.line_shape.reset();
    bool in_leading_blanks = true;
    ReadBuffer& buffer = job.input;
    for (;;) {
        const char* const begin = buffer.data();
        const char* const end = begin + buffer.size();
        const char* const stop = job.line.scan(begin, end);
        job.line_shape.take(begin, stop);
        const std::size_t room = kept_line_start - std::min(kept_line_start, job.line_start.size());
        job.line_start.append(begin, std::min(room, static_cast<std::size_t>(stop - begin)));
        const char* shown_from = begin;
        if (in_leading_blanks) {
            shown_from = begin + after_spaces_and_tabs(std::string_view(begin, static_cast<std::size_t>(stop - begin)));
            job.line_leading_blanks += static_cast<std::uint64_t>(shown_from - begin);
            in_leading_blanks = shown_from == stop;
        }
        const std::size_t shown_room = kept_line_start - std::min(kept_line_start, job.line_shown_start.size());
        job.line_shown_start.append(shown_from, std::min(shown_room, static_cast<std::size_t>(stop - shown_from)));
        if (stop != end) {
            const auto line_end = static_cast<std::size_t>(stop - begin);
            if (may_start_two_byte_line_end(*stop) && line_end + 1 == buffer.size() && !at_end_) {
                buffer.assign(std::string_view(stop, 1));
                read_block(buffer);
                continue;
            }
            carry_.assign(std::string_view(buffer).substr(line_end + line_end_length(buffer, line_end)));
            break;
        }
        buffer.clear();
        if (at_end_)
            break;
        read_block(buffer);
    }
    buffer.clear();
}

}  // namespace kelmora::streaming
