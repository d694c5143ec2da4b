// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal digits of an unsigned integer, as every number writer writes them.

#include "powers_of_ten.h"

#include <bit>
#include <cstddef>
#include <cstdint>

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

}  // namespace kelmora::detail
