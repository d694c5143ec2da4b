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

// Stores a word as load_word reads it: its lowest byte at `at`.
[[gnu::always_inline]] inline void store_word(char* at, std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    std::memcpy(at, &word, 8);
}

// Eight bytes from `at` of text of at least eight bytes that ends at `end`,
// those from `at` in the lowest bytes: where fewer than eight are left, the
// last eight of the text, shifted so that zero bytes stand for those past
// its end.
[[gnu::always_inline]] inline std::uint64_t load_word_within(const char* at, const char* end)
{
    const auto available = end - at;
    const std::uint64_t word = load_word(available >= 8 ? at : end - 8);
    return available >= 8 ? word : word >> ((8 - available) * 8);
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
