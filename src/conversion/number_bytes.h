// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of number tokens: those that the filter keeps of a source line,
// whether dropping the others changed a number, and how tokens are cut.
//
// The filter keeps the space, '-', '.' and the digits, and drops every other
// byte. Where it drops a byte between two kept ones of the same word (a run of
// bytes other than the space), it glues or splits a number: "X=2.2529E+06"
// would become "2.252906", "1,5" would become "15". Such a line is not a row
// of numbers but an error of the source.

#include <array>
#include <cstddef>
#include <cstdint>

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
    for (const char c : {' ', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

// Copies the kept bytes of a line, fed in pieces, and notes whether a number
// byte (a kept byte other than the space) follows dropped bytes that follow a
// number byte of the same word: in the kept text the two would touch, though
// only dropped bytes parted them.
class GlueCheck {
public:
    void reset() { state_ = no_number_yet; }
    bool glued() const { return state_ == glued_state; }

    // Copies the kept bytes of [begin, end) to `out` and returns their count.
    std::size_t keep(const char* begin, const char* end, char* out)
    {
        // One table step a byte: the source's every byte passes here.
        unsigned state = state_;
        std::size_t count = 0;
        for (const char* at = begin; at != end; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            const unsigned step = steps[(state << 8) | byte];
            out[count] = *at;
            count += step & 1U;
            state = step >> 1;
        }
        state_ = state;
        return count;
    }

private:
    enum : std::uint8_t {
        no_number_yet,  // no number byte in this word so far
        after_number,      // just after a number byte
        in_gap,            // dropped bytes after a number byte
        glued_state,       // kept until the end of the line
        state_count,
    };

    // Bit 0: the byte is kept; bits 1 and up: the next state.
    static constexpr std::array<std::uint8_t, state_count * 256> steps = [] {
        std::array<std::uint8_t, state_count * 256> table{};
        for (unsigned state = 0; state < state_count; ++state) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                const bool kept = kept_bytes[byte] != 0;
                const bool number = kept && byte != ' ';
                unsigned next = glued_state;
                if (state != glued_state) {
                    if (number)
                        next = state == in_gap ? glued_state : after_number;
                    else if (kept)
                        next = no_number_yet;
                    else
                        next = state == no_number_yet ? no_number_yet : in_gap;
                }
                table[state * 256 + byte] = static_cast<std::uint8_t>(next << 1 | (kept ? 1U : 0U));
            }
        }
        return table;
    }();

    unsigned state_ = no_number_yet;
};

}  // namespace kelmora
