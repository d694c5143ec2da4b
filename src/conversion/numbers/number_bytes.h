// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of number tokens: those that the filter keeps of a source line,
// whether dropping the others changed a number, and how tokens are cut.
//
// The filter keeps the space, the tab, '-', '.' and the digits, and drops
// every other byte; a tab parts numbers as a space does. Where it drops a byte between two kept ones of the same word (a run of
// bytes other than the space), it glues or splits a number: "X=2.2529E+06"
// would become "2.252906", "1,5" would become "15". So does a non-ASCII
// character next to a number ("−5", a wide digit), and a number too long for
// a token. Such a line is not a row of numbers but an error of the source.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelmora {

// A number token is a run of bytes above the space (and so no line end and no
// byte 26), cut after 255 bytes: the rest of a longer run is the next token.
inline constexpr std::size_t max_token_length = 255;

inline constexpr bool separates_tokens(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

inline constexpr std::array<std::uint8_t, 256> kept_bytes = [] {
    std::array<std::uint8_t, 256> table{};
    for (const char c : {' ', '\t', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

// A byte that the filter keeps and that is no blank: a byte of a token.
inline constexpr bool is_number_byte(char c)
{
    return kept_bytes[static_cast<unsigned char>(c)] != 0 && !separates_tokens(c);
}

inline constexpr bool holds_number_byte(std::string_view text)
{
    for (const char c : text) {
        if (is_number_byte(c))
            return true;
    }
    return false;
}

// Whether kept text holds a run of number bytes that a token would cut in
// two: a number longer than a token is no number of a vertex.
inline constexpr bool has_run_longer_than_token(std::string_view kept)
{
    std::size_t run = 0;
    for (const char c : kept) {
        run = separates_tokens(c) ? 0 : run + 1;
        if (run > max_token_length)
            return true;
    }
    return false;
}

namespace glue_check_detail {

enum State : std::uint8_t {
    no_number_yet,          // no number byte in this word so far
    after_other_character,  // no number byte yet, just after a non-ASCII byte
    after_number,           // just after a number byte
    in_gap,                 // dropped bytes after a number byte
    glued,                  // kept until the end of the line
    glued_to_other_character,
    state_count,
};

constexpr unsigned next_state(unsigned state, unsigned byte)
{
    if (state >= glued)
        return state;
    const bool kept = kept_bytes[byte] != 0;
    const bool number = kept && !separates_tokens(static_cast<char>(byte));
    if (number) {
        if (state == in_gap)
            return glued;
        return state == after_other_character ? glued_to_other_character : after_number;
    }
    if (kept)
        return no_number_yet;
    if (byte >= 0x80) {
        if (state == after_number)
            return glued_to_other_character;
        return state == in_gap ? in_gap : after_other_character;
    }
    return state == after_number || state == in_gap ? in_gap : no_number_yet;
}

// Bit 0: the byte is kept; bits 1 and up: the next state.
inline constexpr std::array<std::uint8_t, state_count * 256> steps = [] {
    std::array<std::uint8_t, state_count * 256> table{};
    for (unsigned state = 0; state < state_count; ++state) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const bool kept = kept_bytes[byte] != 0;
            table[state * 256 + byte] = static_cast<std::uint8_t>(next_state(state, byte) << 1 | (kept ? 1U : 0U));
        }
    }
    return table;
}();

}  // namespace glue_check_detail

// Copies the kept bytes of a line, fed in pieces, and notes whether dropping
// the others changed a number of a word (a run of bytes other than the space):
// a number byte (a kept byte other than a blank) that follows dropped bytes
// after a number byte, so that in the kept text the two would touch; or a
// byte of a non-ASCII character (0x80 and up) right before or right after a
// number byte, which may have been a sign or a digit ("−5", "５", "12м").
class GlueCheck {
public:
    void reset() { state_ = glue_check_detail::no_number_yet; }
    bool glued() const { return state_ >= glue_check_detail::glued; }
    // Which it was, the first time: a non-ASCII character next to a number.
    bool glued_to_other_character() const { return state_ == glue_check_detail::glued_to_other_character; }

    // Copies the kept bytes of [begin, end) to `out` and returns their count.
    std::size_t keep(const char* begin, const char* end, char* out)
    {
        // One table step a byte: the source's every byte passes here.
        unsigned state = state_;
        std::size_t count = 0;
        // Unrolled: the loop's own test and step would be a fifth of its work.
#pragma GCC unroll 8
        for (const char* at = begin; at != end; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            const unsigned step = glue_check_detail::steps[(state << 8) | byte];
            out[count] = *at;
            count += step & 1U;
            state = step >> 1;
        }
        state_ = state;
        return count;
    }

private:
    unsigned state_ = glue_check_detail::no_number_yet;
};

}  // namespace kelmora
