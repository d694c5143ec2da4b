// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Eight bytes of text as one word, and tests of all eight at once, for the
// scanners that step over runs of bytes a word at a time. Each test marks a
// byte with its high bit and is exact for every byte: no carry passes from
// one byte to the next.

#include <bit>
#include <cstdint>
#include <cstring>

namespace kelmora::detail {

inline constexpr std::uint64_t byte_high_bits = 0x8080808080808080;

// The eight bytes at `at`, the first in the lowest byte of the word.
[[gnu::always_inline]] inline std::uint64_t load_word(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Marks the bytes that part number tokens (separates_tokens: up to the space).
// Below 0x80, a byte plus 0x5F reaches the high bit from 0x21 on; bytes from
// 0x80 on have it already.
[[gnu::always_inline]] inline std::uint64_t separator_marks(std::uint64_t word)
{
    return ~(((word & ~byte_high_bits) + 0x5F5F5F5F5F5F5F5F) | word) & byte_high_bits;
}

// How many bytes the word starts with before the first marked one, 0 to 8.
[[gnu::always_inline]] inline int bytes_before_mark(std::uint64_t marks)
{
    return marks == 0 ? 8 : std::countr_zero(marks) >> 3;
}

}  // namespace kelmora::detail
