// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal digits of an unsigned integer, and the padded fixed text built of
// them, as every number writer writes them.

#include "conversion/numbers/powers_of_ten.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kelmora::detail {

inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Fills text[0, count) with the last `count` decimal digits of value.
inline void write_digits(char* text, std::uint64_t value, int count)
{
    int at = count;
    while (at >= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        text[--at] = digit_pairs[pair + 1];
        text[--at] = digit_pairs[pair];
    }
    if (at == 1)
        text[0] = static_cast<char>('0' + value % 10);
}

// The digits of value as the bytes of a word in memory order, the first at
// the lowest address, zeros in front: four of a value below 10^4 in the low
// 32 bits, or eight of one below 10^8. Two digits per 16 bits, then one per
// byte, each by a multiply and a shift that divide exactly in such small
// lanes (by 100 below 10^4, by 10 below 100).
// `lanes` marks the low 4 bits of each 16-bit lane in use, `zeros` their '0's.
inline std::uint64_t digit_pairs_text(std::uint64_t pairs, std::uint64_t lanes, std::uint64_t zeros)
{
    const std::uint64_t tens = (pairs * 103 >> 10) & lanes;
    return (tens | (pairs - tens * 10) << 8) + zeros;
}

inline std::uint64_t four_digit_text(std::uint64_t value)
{
    const std::uint64_t high_pair = value * 5243 >> 19;
    return digit_pairs_text((value - high_pair * 100) << 16 | high_pair, 0x000F000F, 0x30303030);
}

inline std::uint64_t eight_digit_text(std::uint64_t value)
{
    const std::uint64_t halves = value / 10000 | (value % 10000) << 32;
    const std::uint64_t high_pairs = (halves * 10486 >> 20) & 0x0000007F0000007F;
    return digit_pairs_text((halves - high_pairs * 100) << 16 | high_pairs, 0x000F000F000F000F, 0x3030303030303030);
}

// A digit text word with its first `count` (0 to 8) digits, zeros in
// front, written as spaces.
inline std::uint64_t with_leading_spaces(std::uint64_t digits, int count)
{
    // '0' is 0x30 and the space 0x20: clearing each byte's 0x10 bit.
    const std::uint64_t first = count == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count * 8)) - 1;
    return digits & ~(first & 0x1010101010101010);
}

// Stores the word's digits from the `skipped`-th on at `text`, all 8 bytes.
inline void store_digit_text(char* text, std::uint64_t digits, int skipped)
{
    if constexpr (std::endian::native == std::endian::little) {
        digits >>= skipped * 8;
    } else {
        digits = __builtin_bswap64(digits >> skipped * 8);
    }
    std::memcpy(text, &digits, 8);
}

// Writes value, below 10^count, in `count` digits (1 to 20), zeros in front,
// a word at a time from the left; it writes up to 8 bytes past them, which
// the caller has room for.
inline char* write_digit_words(char* text, std::uint64_t value, int count)
{
    constexpr std::uint64_t eight_digits_end = 100000000;
    if (count <= 4) {
        store_digit_text(text, four_digit_text(value), 4 - count);
        return text + count;
    }
    if (count > 8) {
        text = write_digit_words(text, value / eight_digits_end, count - 8);
        value %= eight_digits_end;
        count = 8;
    }
    store_digit_text(text, eight_digit_text(value), 8 - count);
    return text + count;
}

// Copies `count` bytes a word at a time where there are eight, words that may
// overlap but never reach past `count`.
inline void copy_short_text(char* to, const char* from, std::size_t count)
{
    if (count >= 8) {
        for (std::size_t i = 0; i + 8 < count; i += 8)
            std::memcpy(to + i, from + i, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
}

// The count of decimal digits of value, 1 for 0.
inline int digit_count(std::uint64_t value)
{
    // From the bit length, about its times log10(2), then one less where
    // value is below that power of ten. Powers of ten from 10 up are even, so
    // value | 1 compares as value does, and 0 counts as 1.
    const std::uint64_t odd = value | 1;
    const int power = (64 - std::countl_zero(odd)) * 1233 >> 12;
    return power + 1 - (odd < pow10_u64(power) ? 1 : 0);
}

// [-]integer[.fraction], the fraction written in `decimals` digits, zeros in
// front; no point when `decimals` is 0.
struct FixedDecimal {
    bool negative;
    std::uint64_t integer;
    std::uint64_t fraction;
    int decimals;
};

inline std::size_t fixed_text_length(const FixedDecimal& value)
{
    const auto decimals = static_cast<std::size_t>(value.decimals);
    return (value.negative ? 1U : 0U) + static_cast<std::size_t>(digit_count(value.integer))
           + (decimals > 0 ? decimals + 1 : 0);
}

// Writes the value's text right-aligned in `width` characters, spaces in
// front, never cut, at `at`, which has room for
// max(width, fixed_text_length(value)) bytes; returns its end.
//   ({false, 2252858, 775, 3}, 12) -> " 2252858.775", ({true, 0, 0, 3}, 0) -> "-0.000"
// Defined beside the other writers, in number_format.cpp.
char* write_fixed(char* at, const FixedDecimal& value, int width);
// The same, where `at` has room for word_past_fixed_text bytes more, which
// it may write over: the digits go there a word at a time.
inline constexpr std::size_t word_past_fixed_text = 8;
char* write_fixed_with_word_room(char* at, const FixedDecimal& value, int width);

// write_fixed, appended.
inline void append_fixed(std::string& out, const FixedDecimal& value, int width)
{
    const std::size_t start = out.size();
    out.resize(start + std::max(static_cast<std::size_t>(std::max(width, 0)), fixed_text_length(value)));
    out.resize(static_cast<std::size_t>(write_fixed(out.data() + start, value, width) - out.data()));
}

}  // namespace kelmora::detail
