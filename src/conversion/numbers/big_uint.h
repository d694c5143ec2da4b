// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small unsigned big integer for the exact slow paths of number reading and
// writing: values that do not fit the 128-bit fast paths (tiny, huge or very
// long numbers). Limbs are 32-bit, least significant first.

#include <cstdint>
#include <vector>

namespace kelmora::detail {

class BigUInt {
public:
    BigUInt() = default;
    explicit BigUInt(std::uint64_t value);

    int bit_length() const;

    void add(const BigUInt& other);
    void subtract(const BigUInt& other);  // requires *this >= other
    void multiply_small(std::uint32_t factor);
    void add_small(std::uint32_t value);
    void multiply_pow10(int exponent);
    void shift_left(int bits);

    friend int compare(const BigUInt& a, const BigUInt& b);

private:
    void trim();
    std::vector<std::uint32_t> limbs_;
};

// floor(numerator / denominator) for a quotient known to be below 2^64;
// the numerator is left holding the remainder.
std::uint64_t divide_small_quotient(BigUInt& numerator, const BigUInt& denominator);

}  // namespace kelmora::detail
