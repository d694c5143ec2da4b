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

#include "conversion/numbers/byte_words.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Word tests of a word's bytes with their high bits cleared, so that no
// carry passes between bytes; each marks (high bit) the bytes it finds.
constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t zero_bytes(std::uint64_t low)
{
    // A byte is 0 iff adding 0x7F leaves its high bit clear.
    return ~(low + 0x7F * ones) & detail::byte_high_bits;
}
constexpr std::uint64_t number_bytes(std::uint64_t low)
{
    // From '-' (0x2D) to '9' (0x39): adding 0x53 reaches the high bit, adding 0x46 does not.
    const std::uint64_t from_minus_to_nine = (low + 0x53 * ones) & ~(low + 0x46 * ones) & detail::byte_high_bits;
    return from_minus_to_nine & ~zero_bytes(low ^ ('/' * ones));
}

// Marks the bytes of a word other than the space, '-', '.' and the digits: a
// run of unmarked bytes is kept whole and, after a blank or a number byte,
// leaves the state to its last byte. The tab, though kept, is marked: it is
// rare, and the table step takes it.
constexpr std::uint64_t not_plainly_kept_marks(std::uint64_t word)
{
    const std::uint64_t low = word & ~detail::byte_high_bits;
    const std::uint64_t kept = number_bytes(low) | zero_bytes(low ^ (' ' * ones));
    // Bytes from 0x80 on are dropped, whatever their low bits.
    return ~(kept & ~word) & detail::byte_high_bits;
}

// Marks the bytes of a word that are no number bytes (is_number_byte).
constexpr std::uint64_t not_number_byte_marks(std::uint64_t word)
{
    return ~(number_bytes(word & ~detail::byte_high_bits) & ~word) & detail::byte_high_bits;
}

// Both tests agree with the table for every byte in every place of a word of
// 'X's (dropped): by not_plainly_kept_marks, unmarked bytes are kept and of
// the kept bytes only the tab is marked; by not_number_byte_marks, the bytes
// that are no number bytes are marked.
inline constexpr bool marks_agree_with_kept_bytes = [] {
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned place = 0; place < 8; ++place) {
            const std::uint64_t others = ~(std::uint64_t{0xFF} << (8 * place));
            const std::uint64_t word = (0x5858585858585858 & others) | (std::uint64_t{byte} << (8 * place));
            const auto marked = [&](std::uint64_t marks) { return (marks >> (8 * place) & 0x80) != 0; };
            const auto others_marked = [&](std::uint64_t marks) {
                return (marks & others) == (detail::byte_high_bits & others);
            };
            const std::uint64_t kept_marks = not_plainly_kept_marks(word);
            const std::uint64_t number_marks = not_number_byte_marks(word);
            if (marked(kept_marks) != (kept_bytes[byte] == 0 || byte == '\t') || !others_marked(kept_marks)
                || marked(number_marks) == is_number_byte(static_cast<char>(byte)) || !others_marked(number_marks))
                return false;
        }
    }
    return true;
}();
static_assert(marks_agree_with_kept_bytes);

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

    // Copies the kept bytes of [begin, end) to `out` and returns their count;
    // may write anywhere in `out` up to `end - begin` bytes.
    std::size_t keep(const char* begin, const char* end, char* out)
    {
        using namespace glue_check_detail;
        unsigned state = state_;
        std::size_t count = 0;
        const char* at = begin;
        // Most bytes come in runs of digits, points and spaces: such a run,
        // after a blank or a number byte, is copied a word at a time. The
        // byte that ends it takes a table step.
        while (end - at >= 8) {
            if (state != no_number_yet && state != after_number) {
                state = step(state, *at++, out, count);
                continue;
            }
            const std::uint64_t marks = not_plainly_kept_marks(detail::load_word(at));
            const auto run = detail::bytes_before_mark(marks);
            if (run > 0) {
                // All eight: fewer than `at - begin + 8` bytes of `out` are used.
                std::memcpy(out + count, at, 8);
                count += static_cast<std::size_t>(run);
                at += run;
                state = separates_tokens(at[-1]) ? no_number_yet : after_number;
                if (run == 8)
                    continue;
            }
            // The marked bytes that follow in the same word ("Y=") take their
            // steps without a word of their own.
            for (std::uint64_t rest = marks >> (8 * run); (rest & 0x80) != 0; rest >>= 8)
                state = step(state, *at++, out, count);
        }
        // Unrolled: the loop's own test and step would be a fifth of its work.
#pragma GCC unroll 8
        for (; at != end; ++at)
            state = step(state, *at, out, count);
        state_ = state;
        return count;
    }

private:
    // One table step: copies the byte, kept or not, and counts it if kept.
    [[gnu::always_inline]] static unsigned step(unsigned state, char c, char* out, std::size_t& count)
    {
        const unsigned step = glue_check_detail::steps[(state << 8) | static_cast<unsigned char>(c)];
        out[count] = c;
        count += step & 1U;
        return step >> 1;
    }

    unsigned state_ = glue_check_detail::no_number_yet;
};

}  // namespace kelmora
