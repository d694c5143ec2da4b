// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/big_uint.h"

#include <algorithm>

namespace kelmora::detail {

// Does arithmetic on unsigned integers of any size, held as 32-bit limbs with the least
// significant first and carries taken in 64 bits. Zero is the empty vector, and the top limb of
// any other value is non-zero; the length and comparison routines rely on this, so operations that
// can leave zero limbs on top trim them. Division is built from the shift, comparison and
// subtraction here.
BigUInt::BigUInt(std::uint64_t value)
{
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigUInt::trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

int BigUInt::bit_length() const
{
    if (limbs_.empty())
        return 0;
    std::uint32_t top = limbs_.back();
    int bits = 0;
    while (top != 0) {
        ++bits;
        top >>= 1;
    }
    // Limbs below the top count in full: 2^32 is the limbs 0 and 1, so 32 + 1 = 33 bits.
    return static_cast<int>(limbs_.size() - 1) * 32 + bits;
}

void BigUInt::add(const BigUInt& other)
{
    if (limbs_.size() < other.limbs_.size())
        limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t sum = std::uint64_t{limbs_[i]}
                                  + (i < other.limbs_.size() ? other.limbs_[i] : 0U) + carry;
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
}

// Needs `other` to be at most this number, since a borrow left after the top limb is dropped. 2^32
// - 1 borrows in the low limb, which becomes 2^32 - 1, and the emptied top limb is trimmed.
void BigUInt::subtract(const BigUInt& other)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t diff = std::int64_t{limbs_[i]}
                            - (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0) - borrow;
        borrow = diff < 0 ? 1 : 0;
        if (diff < 0)
            diff += std::int64_t{1} << 32;
        limbs_[i] = static_cast<std::uint32_t>(diff);
    }
    trim();
}

void BigUInt::multiply_small(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    // A factor of 0 turns all limbs to zero, which must become the empty vector.
    trim();
}

void BigUInt::add_small(std::uint32_t value)
{
    add(BigUInt(value));
}

void BigUInt::multiply_pow10(int exponent)
{
    // 10^9 is the largest power of ten that fits a limb; exponent 20 takes two such steps, then a
    // factor of 100.
    while (exponent >= 9) {
        multiply_small(1000000000U);
        exponent -= 9;
    }
    static constexpr std::uint32_t small_powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (exponent > 0)
        multiply_small(small_powers[exponent]);
}

void BigUInt::shift_left(int bits)
{
    if (limbs_.empty() || bits <= 0)
        return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    limbs_.insert(limbs_.begin(), whole, 0U);
    // With a rest of 0 the shift below would be by 32, which is undefined for a 32-bit limb.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::size_t i = whole; i < limbs_.size(); ++i) {
            const std::uint32_t next = limbs_[i] >> (32 - rest);
            limbs_[i] = (limbs_[i] << rest) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
}

int compare(const BigUInt& a, const BigUInt& b)
{
    // More limbs mean a larger number only because neither side has zero limbs on top.
    if (a.limbs_.size() != b.limbs_.size())
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

// Binary long division that leaves the remainder in `numerator`. The denominator must not be zero
// and the quotient must fit 64 bits; then one subtraction per shift is enough. For 7 / 2, shift 1
// takes off 4 and shift 0 takes off 2: quotient 3, remainder 1.
std::uint64_t divide_small_quotient(BigUInt& numerator, const BigUInt& denominator)
{
    std::uint64_t quotient = 0;
    for (int shift = 63; shift >= 0; --shift) {
        BigUInt shifted = denominator;
        shifted.shift_left(shift);
        if (compare(numerator, shifted) >= 0) {
            numerator.subtract(shifted);
            quotient |= std::uint64_t{1} << shift;
        }
    }
    return quotient;
}

}  // namespace kelmora::detail
