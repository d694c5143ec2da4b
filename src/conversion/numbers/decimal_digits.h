// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal digits of an unsigned integer, and the padded fixed text built of
// them, as every number writer writes them.

#include "conversion/numbers/powers_of_ten.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// write_fixed, appended.
inline void append_fixed(std::string& out, const FixedDecimal& value, int width)
{
    const std::size_t start = out.size();
    out.resize(start + std::max(static_cast<std::size_t>(std::max(width, 0)), fixed_text_length(value)));
    out.resize(static_cast<std::size_t>(write_fixed(out.data() + start, value, width) - out.data()));
}

}  // namespace kelmora::detail
