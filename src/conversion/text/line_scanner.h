// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One source line as the conversions see it, read in pieces of any size: the
// filter keeps spaces, tabs, minus signs, points and digits, and the number
// tokens of the kept text are the runs between blanks, cut after 255 bytes. A row is
// a line of exactly three tokens whose numbers the filter did not change and
// no run of which is longer than a token.

#include "conversion/errors/row_fault.h"
#include "conversion/numbers/number_bytes.h"
#include "conversion/text/line_ends.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kelmora {

inline constexpr std::size_t tokens_per_row = 3;

class LineScanner {
public:
    enum class Kind {
        empty,            // no byte at all: the filter pass adds no line
        without_numbers,  // a filtered line of spaces only (or empty): passed over
        not_a_row,        // not three tokens, or a number glued by the filter: "Invalid input"
        row,              // three tokens (still to be checked as numbers)
    };

    void reset();
    // Takes the bytes of the line up to the first line end byte (CR or LF)
    // and returns where it stopped: at that byte, or at `end`.
    const char* scan(const char* begin, const char* end);
    // Takes bytes of the line that hold no line end.
    void take(const char* begin, const char* end);
    // Starts a line, without a line end, whose bytes up to `numbers_from`
    // hold no number byte and end with an ASCII byte: they leave the filter
    // and the tokens as they found them, and are passed over.
    void take_line_from(const char* begin, const char* numbers_from, const char* end);

    // Takes a whole line of at least eight bytes, without a line end, whose
    // tokens the caller found standing plainly in it: each a run of number
    // bytes of at most a token's length, and before, between and after them
    // only spaces and ASCII bytes that the filter drops, which never follow a
    // number byte. The filter keeps those tokens as they stand and glues
    // nothing, so the line is a row.
    void take_row(std::string_view line, const std::array<std::string_view, tokens_per_row>& tokens);

    Kind kind() const;
    // Why the line, once it stopped a conversion, is no vertex's row: a glued
    // number, no number, too few or too many, or else a token that is no number.
    RowFault fault() const;
    // A token is followed by at least word_past_bytes bytes that may be read
    // (whatever they hold), so that it is read a word at a time to its end.
    static constexpr std::size_t word_past_bytes = 8;
    std::string_view token(std::size_t index) const { return {tokens_[index].data(), lengths_[index]}; }

private:
    void take_kept(const char* begin, const char* end);
    void note_cut(const char* at, const char* end);
    void take_after_third_token(const char* at, const char* end);

    bool any_byte_ = false;
    bool in_token_ = false;
    bool complete_ = false;  // the third token has ended
    std::size_t count_ = 0;  // tokens started, up to one past the third
    std::size_t run_ = 0;    // after the third token: number bytes since the last space
    bool long_run_ = false;  // a run longer than a token: a number cut in two
    bool cut_at_piece_end_ = false;  // a token was cut where the last piece ended
    GlueCheck glue_;
    std::array<std::size_t, tokens_per_row> lengths_{};
    std::array<std::array<char, max_token_length + word_past_bytes>, tokens_per_row> tokens_{};
};

// The fault of a whole line (see LineScanner::fault).
RowFault row_fault_of_line(std::string_view line);

}  // namespace kelmora
