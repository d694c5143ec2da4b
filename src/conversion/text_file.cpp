// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file.h"

#include "number_format.h"
#include "number_token.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {
namespace {

constexpr int end_of_file_char = 26;
constexpr std::size_t max_token_length = 255;

std::string parent_folder(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

[[noreturn]] void throw_errno(int errno_value)
{
    throw IoError(io_code_from_errno(errno_value));
}

}  // namespace

int io_code_for_open_failure(int errno_value, const std::string& path)
{
    if (errno_value == ENOENT) {
        struct stat info {};
        const std::string folder = parent_folder(path);
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return io_code::invalid_filename;
    }
    return io_code_from_errno(errno_value);
}

TextFile::TextFile(std::string path) : path_(std::move(path)), assigned_(true) {}

TextFile::~TextFile()
{
    // A file left open by an error is closed here, so that the next
    // conversion can write it again; its buffered bytes are written if possible.
    if (mode_ == Mode::writing && filled_ > 0) {
        std::size_t done = 0;
        while (done < filled_) {
            const ssize_t written = ::write(descriptor_, buffer_.data() + done, filled_ - done);
            if (written <= 0)
                break;
            done += static_cast<std::size_t>(written);
        }
    }
    close_descriptor_quietly();
}

void TextFile::assign(std::string path)
{
    if (mode_ != Mode::closed)
        close();
    path_ = std::move(path);
    assigned_ = true;
}

void TextFile::close_descriptor_quietly() noexcept
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    mode_ = Mode::closed;
    position_ = filled_ = 0;
    source_exhausted_ = false;
    read_before_buffer_ = 0;
}

void TextFile::open(int flags)
{
    if (!assigned_)
        throw IoError(io_code::file_not_assigned);
    if (mode_ != Mode::closed)
        close();
    int descriptor;
    do {
        descriptor = ::open(path_.c_str(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        throw IoError(io_code_for_open_failure(errno, path_));
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        throw IoError(io_code::access_denied);
    }
    descriptor_ = descriptor;
    buffer_.resize(buffer_size);
    position_ = filled_ = 0;
    source_exhausted_ = false;
    read_before_buffer_ = 0;
}

void TextFile::open_for_reading()
{
    open(O_RDONLY);
    mode_ = Mode::reading;
}

void TextFile::open_for_writing()
{
    open(O_WRONLY | O_CREAT | O_TRUNC);
    mode_ = Mode::writing;
}

void TextFile::close()
{
    if (mode_ == Mode::closed)
        throw IoError(io_code::file_not_open);
    if (mode_ == Mode::writing) {
        try {
            flush();
        } catch (...) {
            close_descriptor_quietly();
            throw;
        }
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    close_descriptor_quietly();
    if (::close(descriptor) != 0 && errno != EINTR)
        throw_errno(errno);
}

void TextFile::erase()
{
    if (mode_ != Mode::closed)
        return;
    if (!assigned_)
        throw IoError(io_code::file_not_assigned);
    struct stat info {};
    if (::lstat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw IoError(io_code::file_not_found);
    if (::unlink(path_.c_str()) != 0)
        throw IoError(io_code_for_open_failure(errno, path_));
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
    read_before_buffer_ += filled_;
    position_ = 0;
    filled_ = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
        if (count > 0) {
            filled_ = static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0) {
            source_exhausted_ = true;
            return false;
        }
        if (errno != EINTR)
            throw_errno(errno);
    }
}

int TextFile::peek()
{
    if (position_ == filled_ && !refill())
        return -1;
    return static_cast<unsigned char>(buffer_[position_]);
}

bool TextFile::at_end()
{
    require_reading();
    const int next = peek();
    return next < 0 || next == end_of_file_char;
}

std::string TextFile::read_line()
{
    std::string line;
    read_line(line);
    return line;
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
        // Line ends and the end-of-file character are all below 27.
        while (stop != end && (static_cast<unsigned char>(*stop) > end_of_file_char
                               || (*stop != '\r' && *stop != '\n' && *stop != end_of_file_char)))
            ++stop;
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
        while (at != filled_ && data[at] != '\n' && data[at] != '\r' && data[at] != end_of_file_char)
            ++at;
        position_ = at;
        if (at == filled_)
            continue;
        if (data[at] == end_of_file_char)
            return;
        ++position_;
        if (data[at] == '\r' && peek() == '\n')
            ++position_;
        return;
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
        while (stop != limit && static_cast<unsigned char>(*stop) > 32)
            ++stop;
        position_ += static_cast<std::size_t>(stop - begin);
        const bool complete = stop != end || token_.size() + static_cast<std::size_t>(stop - begin) == max_token_length;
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
    if (first < 0 || first == end_of_file_char)
        throw IoError(io_code::invalid_input);
    if (!skip_whitespace(search))
        return 0.0;
    const auto value = parse_number_token(read_token_or_empty());
    if (!value)
        throw IoError(io_code::invalid_input);
    return *value;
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
            if (byte > 32 || byte == end_of_file_char)
                break;
            if (stop_at_line_end && (byte == '\r' || byte == '\n')) {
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
    std::size_t done = 0;
    while (done < filled_) {
        const ssize_t written = ::write(descriptor_, buffer_.data() + done, filled_ - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            filled_ = 0;
            throw_errno(errno);
        }
        if (written == 0) {
            filled_ = 0;
            throw IoError(io_code::disk_full);
        }
        done += static_cast<std::size_t>(written);
    }
    filled_ = 0;
}

void TextFile::write_text(std::string_view text, int width)
{
    require_writing();
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        scratch_.assign(static_cast<std::size_t>(width) - text.size(), ' ');
        append_output(scratch_);
    }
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
    scratch_.clear();
    append_fixed_format(scratch_, value, width, decimals);
    append_output(scratch_);
}

void TextFile::end_line()
{
    require_writing();
    append_output("\r\n");
}

}  // namespace kelmora
