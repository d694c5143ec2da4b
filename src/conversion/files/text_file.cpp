// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/files/text_file.h"

#include "conversion/errors/file_errors.h"
#include "conversion/numbers/number_bytes.h"
#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_token.h"
#include "conversion/text/line_ends.h"

#include <cstring>

namespace kelmora {

// Reads or writes a text file through one buffer whose meaning depends on the mode. When reading,
// the bytes from position_ to filled_ are still unread and refill() replaces them once they are
// used up; when writing, the first filled_ bytes wait for flush(). Each public read or write first
// checks the mode, then works on the buffer. Lines take two calls, read_line() for the text and
// skip_line() for the line end, while the number reads pass over whitespace and then cut out a
// token for the parser.
TextFile::TextFile(std::string path) : path_(std::move(path)) {}

TextFile::~TextFile()
{
    // A file left open by an error is closed here, so that the next
    // conversion can write it again; its buffered bytes are written if possible.
    if (mode_ == Mode::writing && filled_ > 0)
        file_.write(buffer_.data(), filled_);
    close_file_quietly();
}

void TextFile::close_file_quietly() noexcept
{
    file_.close_quietly();
    mode_ = Mode::closed;
    position_ = filled_ = 0;
    source_exhausted_ = false;
    read_before_buffer_ = 0;
}

void TextFile::open(platform::FileAccess access)
{
    // Opening an open file closes it first, which flushes pending output and can therefore throw
    // before the new open is tried.
    if (mode_ != Mode::closed)
        close();
    if (const auto error = file_.open(path_, access, platform::FileSharing::others_read))
        throw path_io_error(path_, error);
    // refill() and append_output() take the buffer's capacity from its size, so it must have its
    // full size before either runs.
    buffer_.resize(buffer_size);
    position_ = filled_ = 0;
    source_exhausted_ = false;
    read_before_buffer_ = 0;
}

void TextFile::open_for_reading()
{
    open(platform::FileAccess::read);
    // Set only after the open succeeded; a failed open leaves the file closed.
    mode_ = Mode::reading;
}

void TextFile::open_for_writing()
{
    open(platform::FileAccess::write);
    mode_ = Mode::writing;
}

void TextFile::close()
{
    if (mode_ == Mode::closed)
        throw IoError(io_code::file_not_open);
    if (mode_ == Mode::writing) {
        try {
            // When the last bytes cannot be written the file is still closed, and the caller gets
            // the write error rather than one from closing.
            flush();
        } catch (...) {
            close_file_quietly();
            throw;
        }
    }
    // The error is kept until the state is reset, so the object counts as closed even when close()
    // throws.
    const auto error = file_.close();
    close_file_quietly();
    if (error)
        throw file_io_error(path_, error);
}

void TextFile::erase()
{
    if (mode_ != Mode::closed)
        return;
    if (platform::is_folder(path_))
        throw IoError(io_code::file_not_found);
    if (const auto error = platform::remove_file(path_))
        throw path_io_error(path_, error);
}

void TextFile::require_reading()
{
    if (mode_ == Mode::closed)
        throw IoError(io_code::file_not_open);
    if (mode_ == Mode::writing)
        throw IoError(io_code::not_open_for_input);
}

void TextFile::require_writing()
{
    if (mode_ == Mode::closed)
        throw IoError(io_code::file_not_open);
    if (mode_ == Mode::reading)
        throw IoError(io_code::not_open_for_output);
}

bool TextFile::refill()
{
    if (source_exhausted_)
        return false;
    // Called only when the buffer is used up, so the read offset does not change here: after a
    // full first buffer it goes from 0 + 65536 to 65536 + 0. At the end of the file filled_
    // becomes 0, and later calls return above without counting again.
    read_before_buffer_ += filled_;
    position_ = 0;
    filled_ = 0;
    std::size_t count = 0;
    if (const auto error = file_.read(buffer_.data(), buffer_.size(), count))
        throw file_io_error(path_, error);
    if (count == 0) {
        source_exhausted_ = true;
        return false;
    }
    filled_ = count;
    return true;
}

int TextFile::peek()
{
    if (position_ == filled_ && !refill())
        return -1;
    // The cast keeps bytes from 128 up positive; as a signed char, byte 255 would look like the -1
    // that means the end.
    return static_cast<unsigned char>(buffer_[position_]);
}

bool TextFile::at_end()
{
    require_reading();
    const int next = peek();
    return next < 0 || next == end_of_file_char;
}

void TextFile::read_line(std::string& line)
{
    require_reading();
    line.clear();
    for (;;) {
        if (position_ == filled_ && !refill())
            return;
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + filled_;
        const char* stop = begin;
        while (stop != end && !ends_line_or_text(*stop))
            ++stop;
        // A line may span several buffers, so each part is appended and the loop goes on. The line
        // end itself stays unread; without a skip_line() the next call would return an empty line.
        line.append(begin, stop);
        position_ += static_cast<std::size_t>(stop - begin);
        if (stop != end)
            return;
    }
}

void TextFile::skip_line()
{
    require_reading();
    for (;;) {
        if (position_ == filled_ && !refill())
            return;
        const char* const data = buffer_.data();
        std::size_t at = position_;
        while (at != filled_ && !ends_line_or_text(data[at]))
            ++at;
        position_ = at;
        if (at == filled_)
            continue;
        const char line_end = data[at];
        // The end-of-file character is not passed over, so at_end() stays true however often this
        // is called.
        if (line_end == end_of_file_char)
            return;
        ++position_;
        if (may_start_two_byte_line_end(line_end)) {
            // The second byte of a CR LF may be the first of the next buffer; peek() loads it, so
            // that the pair still counts as one line end.
            const int next = peek();
            if (next >= 0 && is_two_byte_line_end(line_end, static_cast<char>(next)))
                ++position_;
        }
        return;
    }
}

bool TextFile::no_token_before_line_end()
{
    require_reading();
    for (;;) {
        const int next = peek();
        // Must come before the whitespace test: line ends are whitespace too and would be passed
        // over.
        if (next < 0 || ends_line_or_text(static_cast<char>(next)))
            return true;
        if (!separates_tokens(static_cast<char>(next)))
            return false;
        ++position_;
    }
}

// The bytes from the read position up to the next whitespace byte, end-of-file
// character or end of the file, at most 255 of them; a longer run is cut and
// its rest forms the next token.
std::string_view TextFile::read_token_or_empty()
{
    token_.clear();
    for (;;) {
        if (position_ == filled_ && !refill())
            return token_;
        const char* const begin = buffer_.data() + position_;
        const char* const end = buffer_.data() + filled_;
        const std::size_t room = max_token_length - token_.size();
        const char* const limit = static_cast<std::size_t>(end - begin) > room ? begin + room : end;
        const char* stop = begin;
        while (stop != limit && !separates_tokens(*stop))
            ++stop;
        position_ += static_cast<std::size_t>(stop - begin);
        // The token is complete at a separator, or at the length limit even when that falls on the
        // buffer's end: with 200 bytes held and 55 more up to the end, 255 are reached. Otherwise
        // it may go on in the next buffer.
        const bool complete = stop != end || token_.size() + static_cast<std::size_t>(stop - begin) == max_token_length;
        // A token that lies within one buffer is returned without copying; only one split by a
        // refill is put together in token_.
        if (complete && token_.empty())
            return {begin, static_cast<std::size_t>(stop - begin)};  // valid until the next refill
        token_.append(begin, stop);
        if (complete)
            return token_;
    }
}

double TextFile::read_number(TokenSearch search)
{
    require_reading();
    const int first = peek();
    // Nothing left at the start is an error, but whitespace followed by the end of the file gives
    // 0 below.
    if (first < 0 || first == end_of_file_char)
        throw IoError(io_code::invalid_input);
    if (!skip_whitespace(search))
        return 0.0;
    const auto value = parse_number_token(read_token_or_empty());
    if (!value)
        throw IoError(io_code::invalid_input);
    return *value;
}

std::uint64_t TextFile::offset_of_next_token()
{
    require_reading();
    skip_whitespace(TokenSearch::across_lines);
    return read_offset();
}

bool TextFile::skip_whitespace(TokenSearch search)
{
    const bool stop_at_line_end = search == TokenSearch::same_line;
    for (;;) {
        if (position_ == filled_ && !refill())
            return false;
        const char* const data = buffer_.data();
        std::size_t at = position_;
        while (at != filled_) {
            const auto byte = static_cast<unsigned char>(data[at]);
            // The end-of-file character counts as a separator but must stop the search, or text
            // behind it would be read.
            if (!separates_tokens(data[at]) || byte == end_of_file_char)
                break;
            if (stop_at_line_end && is_line_end(data[at])) {
                // The position is stored before the throw, so the read offset then points at the
                // line end that stood in the way.
                position_ = at;
                throw IoError(io_code::invalid_input);
            }
            ++at;
        }
        position_ = at;
        if (at != filled_)
            return true;
    }
}

std::int32_t TextFile::read_integer()
{
    require_reading();
    // Unlike read_number(), reading at the end of the text gives 0 and no error.
    if (!skip_whitespace(TokenSearch::across_lines) || peek() == end_of_file_char)
        return 0;
    const auto value = parse_integer_token(read_token_or_empty());
    if (!value)
        throw IoError(io_code::invalid_input);
    return *value;
}

void TextFile::append_output(std::string_view bytes)
{
    while (!bytes.empty()) {
        // A full buffer is flushed only when more bytes come. With room for 10, a text of 25 bytes
        // puts in 10, flushes, then puts in the other 15.
        if (filled_ == buffer_.size())
            flush();
        const std::size_t room = buffer_.size() - filled_;
        const std::size_t count = bytes.size() < room ? bytes.size() : room;
        std::memcpy(buffer_.data() + filled_, bytes.data(), count);
        filled_ += count;
        bytes.remove_prefix(count);
    }
}

void TextFile::flush()
{
    const auto error = file_.write(buffer_.data(), filled_);
    // Emptied before the error is thrown, so that the destructor does not write the same bytes a
    // second time.
    filled_ = 0;
    if (error)
        throw file_io_error(path_, error);
}

void TextFile::write_text(std::string_view text)
{
    require_writing();
    append_output(text);
}

void TextFile::write_integer(std::int64_t value, int width)
{
    require_writing();
    append_output(integer_format(value, width));
}

void TextFile::write_number(double value, int width, int decimals)
{
    require_writing();
    // The formatter appends, so the previous number must be cleared; the string is kept between
    // calls to reuse its memory.
    scratch_.clear();
    append_fixed_format(scratch_, value, width, decimals);
    append_output(scratch_);
}

void TextFile::end_line()
{
    require_writing();
    append_output(written_line_end);
}

}  // namespace kelmora
