// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A named text file, closed, open for reading or open for writing.
//
// Reading treats CR, LF and CR LF as line ends and the byte 26 (Ctrl+Z) as the
// end of the file; whitespace is every byte from 0 to 32. Writing collects
// output in a buffer and writes CR LF line ends. State errors: closing a closed
// file 103, reading or writing a closed file 103, reading a file open for
// writing 104, writing a file open for reading 105. System failures carry the
// codes of system_error_codes.h; malformed numbers 106. While the file is open
// other programs may read it but not write it.

#include "conversion/errors/io_error.h"
#include "conversion/platform/file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora {

// Where the reads of a number may look for their token. Within a cycle of a
// number pass every read after the first must find its token on the same line:
// a line end in front of it is I/O error 106 (see the conversions).
enum class TokenSearch { across_lines, same_line };

class TextFile {
public:
    explicit TextFile(std::string path);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    const std::string& path() const { return path_; }

    void open_for_reading();
    void open_for_writing();
    void close();
    // Removes the file of that name; does nothing while the file is open.
    void erase();

    bool at_end();
    // The line's text up to its line end, into a buffer the caller keeps.
    void read_line(std::string& line);
    void skip_line();
    // Passes over the whitespace in front of the line end (or the end of the
    // text); false when a token stands there.
    bool no_token_before_line_end();
    double read_number(TokenSearch search = TokenSearch::across_lines);
    // Passes over whitespace and line ends up to the next token and returns
    // the read offset there (the end of the file's, when none comes).
    std::uint64_t offset_of_next_token();
    std::int32_t read_integer();
    // The count of bytes read so far from the start of the file.
    std::uint64_t read_offset() const { return read_before_buffer_ + position_; }

    void write_text(std::string_view text);
    void write_integer(std::int64_t value, int width);
    void write_number(double value, int width, int decimals);
    void end_line();

private:
    enum class Mode { closed, reading, writing };

    static constexpr std::size_t buffer_size = 64 * 1024;

    void require_reading();
    void require_writing();
    void open(platform::FileAccess access);
    void close_file_quietly() noexcept;
    int peek();  // next byte, or -1 at the end of the file
    bool refill();
    void flush();
    std::string_view read_token_or_empty();
    bool skip_whitespace(TokenSearch search);  // false at the end of the file
    void append_output(std::string_view bytes);

    std::string path_;
    Mode mode_ = Mode::closed;
    platform::File file_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool source_exhausted_ = false;
    std::uint64_t read_before_buffer_ = 0;
    std::string token_;
    std::string scratch_;
};

}  // namespace kelmora
