// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/decimal_rounding.h"

#include "conversion/numbers/big_uint.h"
#include "conversion/numbers/powers_of_ten.h"
#include "conversion/numbers/uint128.h"

#include <array>
#include <bit>
#include <cstring>

namespace kelmora::detail {
namespace {



// a = mantissa * 2^exponent with an integer mantissa below 2^53.
struct BinaryParts {
    std::uint64_t mantissa;
    int exponent;
};

// Zero and subnormals have a biased exponent of 0 and no implicit top bit, so they keep the fixed
// exponent -1074. The sign bit is ignored. Example: 0.75 gives mantissa 3, exponent -2.
BinaryParts split(double a)
{
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // countr_zero of 0 is 64, and a shift by 64 is undefined.
    if (mantissa == 0)
        return {0, 0};
    // Dropping trailing zero bits keeps more values on the 128-bit fast path.
    const int zeros = std::countr_zero(mantissa);
    return {mantissa >> zeros, exponent + zeros};
}

}  // namespace

std::uint64_t round_nudged_half_up_exact(double a, int power)
{
    const BinaryParts parts = split(a);
    BigUInt numerator(parts.mantissa);
    BigUInt denominator(1);
    // A whole number has no fraction, so there is nothing to nudge and the denominator stays 1.
    if (parts.exponent >= 0) {
        numerator.shift_left(parts.exponent);
    } else {
        // a + r * 2^-52 = (mantissa * 2^52 + fraction_bits) / 2^(52 - exponent)
        const int shift = -parts.exponent;
        // A mantissa below 2^53 is all fraction once shift reaches 53; from 64 on the mask itself
        // could not be built.
        const std::uint64_t fraction_bits =
            shift >= 64 ? parts.mantissa : parts.mantissa & ((std::uint64_t{1} << shift) - 1);
        numerator.shift_left(52);
        numerator.add(BigUInt(fraction_bits));
        denominator.shift_left(shift + 52);
    }
    if (power >= 0)
        numerator.multiply_pow10(power);
    else
        denominator.multiply_pow10(-power);
    // floor(n / d + 1/2) = floor((2n + d) / 2d)
    numerator.shift_left(1);
    // Must come before the denominator is doubled: the sum needs d, not 2d.
    numerator.add(denominator);
    denominator.shift_left(1);
    return divide_small_quotient(numerator, denominator);
}

std::uint64_t round_nudged_half_up(double a, int power)
{
    const BinaryParts parts = split(a);
    if (parts.exponent >= 0) {
        // Both factors are whole, so the product is already the result.
        if (parts.exponent <= 20 && power >= 0 && power <= 20)
            return static_cast<std::uint64_t>((u128{parts.mantissa} << parts.exponent) * pow10_u128(power));
        if (parts.exponent <= 70 && power < 0 && power >= -38) {
            const u128 value = u128{parts.mantissa} << parts.exponent;
            const u128 divisor = pow10_u128(-power);
            const u128 quotient = value / divisor;
            const u128 remainder = value - quotient * divisor;
            // Half or more rounds up: 25 with power -1 leaves quotient 2, remainder 5, and 5 >= 10
            // - 5 gives 3.
            return static_cast<std::uint64_t>(quotient + (remainder >= divisor - remainder ? 1 : 0));
        }
        return round_nudged_half_up_exact(a, power);
    }
    const int shift = -parts.exponent;
    // These limits keep the sums below within 128 bits: 10^22 is below 2^74, so scaled stays below
    // 2^127, and shift + 52 is at most 126.
    if (power < 0 || power > 22 || shift > 74)
        return round_nudged_half_up_exact(a, power);

    // scaled = mantissa * 10^power / 2^shift, split into whole and fraction;
    // nudge = fraction_bits * 10^power / 2^(shift + 52).
    const u128 ten_power = pow10_u128(power);
    const u128 scaled = u128{parts.mantissa} * ten_power;
    const u128 whole = scaled >> shift;
    const u128 fraction = scaled & ((u128{1} << shift) - 1);
    const std::uint64_t fraction_bits =
        shift >= 53 ? parts.mantissa : parts.mantissa & ((std::uint64_t{1} << shift) - 1);
    const u128 nudge = u128{fraction_bits} * ten_power;
    // All three terms are in units of 2^-(shift + 52); the last is the one half. The double
    // nearest 0.15 lies about 5.6e-18 below it, but the nudge adds about 3.3e-17, so power 1 gives
    // 2, not 1.
    const u128 total = (fraction << 52) + nudge + (u128{1} << (shift + 51));
    return static_cast<std::uint64_t>(whole + (total >> (shift + 52)));
}

}  // namespace kelmora::detail
