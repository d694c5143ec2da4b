// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes that the filter keeps of a source line, and whether dropping the
// others changed a number.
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

inline constexpr std::array<std::uint8_t, 256> kept_bytes = [] {
    std::array<std::uint8_t, 256> table{};
    for (const char c : {' ', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

inline bool is_kept_byte(char c)
{
    return kept_bytes[static_cast<unsigned char>(c)] != 0;
}

// Follows the words of one line, fed in pieces, and notes whether a dropped
// byte stands between two kept bytes other than the space in one word.
class GlueCheck {
public:
    void reset() { seen_ = gap_ = glued_ = 0; }
    bool glued() const { return glued_ != 0; }

    void take(const char* begin, const char* end)
    {
        // Branch-free, as it runs over every byte of the source.
        for (const char* at = begin; at != end; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            const unsigned kept = kept_bytes[byte];
            const unsigned number_byte = kept & static_cast<unsigned>(byte != ' ');
            const unsigned dropped = kept ^ 1U;
            glued_ |= number_byte & gap_;
            gap_ = dropped & (seen_ | gap_);
            seen_ = number_byte | gap_;
        }
    }

private:
    unsigned seen_ = 0;  // a number byte in this word, maybe followed by dropped bytes
    unsigned gap_ = 0;   // dropped bytes after a number byte of this word
    unsigned glued_ = 0;
};

}  // namespace kelmora
