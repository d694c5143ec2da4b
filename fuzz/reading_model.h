// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain in-memory reader that follows the reading rules step by step, one
// byte at a time and without buffers, so that the buffered TextFile can be
// checked against it on arbitrary bytes.

#include "conversion/errors/io_error.h"
#include "conversion/files/text_file.h"
#include "conversion/numbers/number_token.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora::fuzzing {

// Keeps one position in a view of the bytes, which the operations share and move only forward.
// Byte 26 ends the file and is never stepped over, so whatever follows it stays unread. Reading a
// line stops before its line end, and skip_line must follow to reach the next line. The bytes are
// not copied and must outlive the model.
class ReadingModel {
public:
    explicit ReadingModel(std::string_view bytes) : bytes_(bytes) {}

    std::size_t position() const { return position_; }

    bool at_end() const { return nothing_left() || next() == end_of_file_char; }

    std::string read_line()
    {
        std::string line;
        while (!nothing_left() && next() != '\r' && next() != '\n' && next() != end_of_file_char)
            line += static_cast<char>(bytes_[position_++]);
        return line;
    }

    void skip_line()
    {
        while (!nothing_left() && next() != end_of_file_char) {
            const int byte = bytes_[position_++];
            if (byte == '\n')
                return;
            if (byte == '\r') {
                // Takes CR LF as one line end; LF CR counts as two.
                if (!nothing_left() && next() == '\n')
                    ++position_;
                return;
            }
        }
    }

    // This test moves the position: it passes the blanks it looks at and stops at the token, line
    // end or byte 26.
    bool no_token_before_line_end()
    {
        while (!nothing_left() && next() != '\r' && next() != '\n' && next() != end_of_file_char) {
            if (!is_whitespace(next()))
                return false;
            ++position_;
        }
        return true;
    }

    // The value, or an I/O error code.
    struct Number {
        double value = 0.0;
        int error = 0;
    };

    // Starting at the end is an error, but whitespace that runs to the last byte gives 0: "" fails
    // and two spaces read as 0. A rejected token is used up all the same.
    Number read_number(TokenSearch search)
    {
        if (at_end())
            return {0.0, io_code::invalid_input};
        while (!nothing_left() && is_whitespace(next()) && next() != end_of_file_char) {
            if (search == TokenSearch::same_line && (next() == '\r' || next() == '\n'))
                return {0.0, io_code::invalid_input};
            ++position_;
        }
        if (nothing_left())
            return {0.0, 0};
        const auto value = parse_number_token(take_token());
        if (!value)
            return {0.0, io_code::invalid_input};
        return {*value, 0};
    }

    struct Integer {
        std::int32_t value = 0;
        int error = 0;
    };

    // Unlike read_number, gives 0 without an error at the end of the file, also when byte 26 makes
    // that end.
    Integer read_integer()
    {
        while (!nothing_left() && is_whitespace(next()) && next() != end_of_file_char)
            ++position_;
        if (at_end())
            return {0, 0};
        const auto value = parse_integer_token(take_token());
        if (!value)
            return {0, io_code::invalid_input};
        return {*value, 0};
    }

private:
    static constexpr int end_of_file_char = 26;
    static constexpr std::size_t max_token_length = 255;

    // Includes CR, LF and byte 26, so loops that pass whitespace must test for byte 26 themselves.
    static bool is_whitespace(int byte) { return byte <= 32; }
    bool nothing_left() const { return position_ >= bytes_.size(); }
    // Needs a byte left. Without the cast, bytes from 128 up could be negative and count as
    // whitespace.
    int next() const { return static_cast<unsigned char>(bytes_[position_]); }

    // Empty when the next byte is whitespace or the end-of-file character.
    std::string take_token()
    {
        std::string token;
        // The rest of a longer run stays for the next read: 300 bytes give tokens of 255 and 45.
        while (!nothing_left() && !is_whitespace(next()) && token.size() < max_token_length)
            token += static_cast<char>(bytes_[position_++]);
        return token;
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace kelmora::fuzzing
