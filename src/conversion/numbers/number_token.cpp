// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/number_token.h"

#include "conversion/numbers/big_uint.h"
#include "conversion/numbers/number_text.h"
#include "conversion/numbers/powers_of_ten.h"
#include "conversion/numbers/uint128.h"

#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>

namespace kelmora {
namespace {

using detail::u128;

// The significant digits without leading and trailing zeros, and the power of
// ten that scales them to the token's magnitude.
struct Significand {
    // Empty when the token's value is zero; otherwise the first and last digits are both non-zero.
    std::string digits;
    long exponent = 0;
};

// Joins integer and fraction digits into one whole number, then moves the zeros at its end into
// the exponent. For "-012.50" the joined digits are "01250" with exponent -2; trimming leaves
// "125" with exponent -1, which is 12.5. The sign is not kept here, so callers take it from the
// parts.
Significand significand_of(const NumberText& parts)
{
    Significand result;
    result.digits.reserve(parts.integer_digits.size() + parts.fraction_digits.size());
    result.digits.append(parts.integer_digits);
    result.digits.append(parts.fraction_digits);
    result.exponent = parts.exponent - static_cast<long>(parts.fraction_digits.size());
    const auto first = result.digits.find_first_not_of('0');
    // Only zeros: the empty string tells value_of to return a signed zero, and the exponent no
    // longer matters.
    if (first == std::string::npos) {
        result.digits.clear();
        return result;
    }
    // Zeros in front do not change a whole number, so the exponent stays as it is; each zero
    // dropped at the end raises it by one.
    result.digits.erase(0, first);
    const auto last = result.digits.find_last_not_of('0');
    result.exponent += static_cast<long>(result.digits.size() - 1 - last);
    result.digits.resize(last + 1);
    return result;
}

// A value rounded to a 64-bit significand: significand * 2^binary_exponent,
// with the significand's top bit set.
struct Extended {
    std::uint64_t significand;
    long binary_exponent;
};

// Gives 0 for zero, since countl_zero of a 64-bit zero is 64.
int bit_length(u128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// Rounds significand * 2^binary_exponent (any width) to 53 bits, ties to even,
// with the double's subnormals and overflow to infinity.
double to_double(bool negative, Extended value)
{
    // Bit 63 of the significand has weight 2^(binary_exponent + 63).
    const long top_weight = value.binary_exponent + 63;
    // A normal double keeps 53 of the 64 bits. Below 2^-1022 each further power of two costs one
    // more bit, so that the last kept bit weighs 2^-1074, the smallest subnormal. The cap of 64
    // keeps the count small for tiny values, which become zero anyway.
    int dropped = 11;
    if (top_weight < -1022)
        dropped += static_cast<int>(std::min<long>(-1022 - top_weight, 64));
    std::uint64_t kept;
    bool round_up = false;
    // Shifting a 64-bit integer by 64 or more is undefined, so these cases are decided without a
    // shift. At exactly 64 the top bit weighs 2^-1075, half the smallest subnormal, and any
    // further bit set rounds up to it. Beyond 64 the value is less than that half.
    if (dropped >= 64) {
        kept = 0;
        if (dropped == 64)
            round_up = (value.significand >> 63) != 0 && (value.significand << 1) != 0;
        // exactly one half of the smallest subnormal ties to even (zero)
    } else {
        kept = value.significand >> dropped;
        const std::uint64_t rest = value.significand & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        round_up = rest > half || (rest == half && (kept & 1U) != 0);
    }
    // The carry may reach one bit further than the kept width; both ways below allow for that.
    if (round_up)
        ++kept;
    if (dropped == 11) {
        // A normal result: assemble the bits directly.
        long exponent = value.binary_exponent + dropped;
        // Rounding 53 set bits up gives 2^53, which needs 54 bits; halving it loses nothing
        // because it is even.
        if (kept == (std::uint64_t{1} << 53)) {
            kept >>= 1;
            ++exponent;
        }
        // The top of the 53 bits weighs 2^(exponent + 52), and the double's bias is 1023, hence
        // 1075. For 1.0 the significand is 2^63 with binary exponent -63, so exponent is -52 and
        // biased is 1023.
        const long biased = exponent + 1075;
        if (biased >= 2047)
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        // The mask removes the significand's top bit, which a normal double implies and does not
        // store.
        const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0U)
                                   | (static_cast<std::uint64_t>(biased) << 52)
                                   | (kept & ((std::uint64_t{1} << 52) - 1));
        return std::bit_cast<double>(bits);
    }
    // The scaling is exact, so no second rounding happens here: kept is a whole count of the
    // smallest subnormal. A carry to 2^52 gives the smallest normal double, and a kept of 0 still
    // takes the sign.
    const double magnitude = std::ldexp(static_cast<double>(kept), static_cast<int>(value.binary_exponent + dropped));
    return negative ? -magnitude : magnitude;
}

// Rounds a 128-bit integer times 2^binary_exponent to a 64-bit significand, ties to even.
Extended round_u128_to_64(u128 value, long binary_exponent)
{
    // The value must not be zero: its length of 0 would ask for a shift by 64 below.
    const int length = bit_length(value);
    if (length <= 64) {
        const auto significand = static_cast<std::uint64_t>(value) << (64 - length);
        return {significand, binary_exponent - (64 - length)};
    }
    const int dropped = length - 64;
    std::uint64_t kept = static_cast<std::uint64_t>(value >> dropped);
    const u128 rest = value & ((u128{1} << dropped) - 1);
    const u128 half = u128{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1U) != 0)) {
        ++kept;
        // All 64 bits were set and the carry wrapped to 0. The true result 2^64 is written as 2^63
        // with the exponent one higher, which keeps the top bit set.
        if (kept == 0)
            return {std::uint64_t{1} << 63, binary_exponent + dropped + 1};
    }
    return {kept, binary_exponent + dropped};
}

// dividend / divisor for a quotient known to fit 64 bits.
std::uint64_t divide_to_u64(u128 dividend, std::uint64_t divisor, std::uint64_t& remainder)
{
#if defined(__x86_64__)
    // divq divides the 128-bit number in rdx:rax and faults when the quotient needs more than 64
    // bits, so the dividend's high half must be less than the divisor. The caller's scaling
    // ensures it.
    std::uint64_t quotient;
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : "a"(static_cast<std::uint64_t>(dividend)), "d"(static_cast<std::uint64_t>(dividend >> 64)),
              [divisor] "rm"(divisor));
    return quotient;
#else
    const u128 quotient = dividend / divisor;
    remainder = static_cast<std::uint64_t>(dividend - quotient * divisor);
    return static_cast<std::uint64_t>(quotient);
#endif
}

// Rounds mantissa * 10^exponent to 64 bits in 128-bit integers, with no error before the one
// rounding. The mantissa must not be zero. Returns nullopt when the exponent is outside the range
// handled here.
std::optional<Extended> round_fast_mantissa(std::uint64_t mantissa, long exponent)
{
    // Within these bounds the power of ten fits 64 bits, and the product or the shifted mantissa
    // fits 128.
    if (exponent > 19 || exponent < -18)
        return std::nullopt;
    if (exponent >= 0)
        return round_u128_to_64(u128{mantissa} * detail::pow10_u64(static_cast<int>(exponent)), 0);

    const std::uint64_t divisor = detail::pow10_u64(static_cast<int>(-exponent));
    const int mantissa_bits = 64 - std::countl_zero(mantissa);
    const int divisor_bits = 64 - std::countl_zero(divisor);
    // mantissa * 2^shift / divisor lands in [2^62, 2^64); one more bit if below 2^63.
    int shift = 63 - mantissa_bits + divisor_bits;
    // For 0.1 the mantissa is 1 and the divisor 10 (4 bits), so shift is 66. 2^66 is 8 * 2^63,
    // less than 10 * 2^63, so one more bit is taken and shift becomes 67. The quotient is then 1.6
    // * 2^63, with its top bit set.
    u128 scaled = u128{mantissa} << shift;
    if (scaled < (u128{divisor} << 63)) {
        ++shift;
        scaled <<= 1;
    }
    std::uint64_t remainder;
    auto significand = divide_to_u64(scaled, divisor, remainder);
    // Twice the remainder against the divisor tells exactly whether the part cut off is below, at
    // or above one half.
    const u128 twice = u128{remainder} * 2;
    if (twice > divisor || (twice == divisor && (significand & 1U) != 0)) {
        ++significand;
        if (significand == 0)
            return Extended{std::uint64_t{1} << 63, -shift + 1};
    }
    return Extended{significand, -shift};
}

// The digit-string form, for tokens that parse_short_token passes on because of an exponent or too
// many written digits. "2.50E3" arrives as "25" with exponent 2. Any 19 digits fit 64 bits; 20 may
// not.
std::optional<Extended> round_fast(std::string_view digits, long exponent)
{
    if (digits.size() > 19)
        return std::nullopt;
    std::uint64_t mantissa = 0;
    for (char c : digits)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    return round_fast_mantissa(mantissa, exponent);
}

// Holds the value as a ratio of two big integers, so digits and powers of ten of any size within
// value_of's bounds stay exact. It then follows round_fast_mantissa's steps: scale until the
// quotient has 64 bits, divide, round on the remainder.
Extended round_exact(std::string_view digits, long exponent)
{
    detail::BigUInt numerator;
    for (char c : digits) {
        numerator.multiply_small(10);
        numerator.add_small(static_cast<std::uint32_t>(c - '0'));
    }
    detail::BigUInt denominator(1);
    if (exponent >= 0)
        numerator.multiply_pow10(static_cast<int>(exponent));
    else
        denominator.multiply_pow10(static_cast<int>(-exponent));

    const int numerator_bits = numerator.bit_length();
    const int denominator_bits = denominator.bit_length();
    // Negative for large values, where the denominator is shifted instead. For 10^30 (100 bits)
    // over 1 the shift is 63 - 100 + 1 = -36.
    long shift = 63 - numerator_bits + denominator_bits;
    // Works on copies, so that a second attempt with another shift starts again from the unscaled
    // numbers.
    auto scale = [&](long bits) {
        detail::BigUInt n = numerator;
        detail::BigUInt d = denominator;
        if (bits >= 0)
            n.shift_left(static_cast<int>(bits));
        else
            d.shift_left(static_cast<int>(-bits));
        return std::pair{n, d};
    };
    auto [scaled, divisor] = scale(shift);
    std::uint64_t quotient = detail::divide_small_quotient(scaled, divisor);
    if ((quotient >> 63) == 0) {
        ++shift;
        std::tie(scaled, divisor) = scale(shift);
        quotient = detail::divide_small_quotient(scaled, divisor);
    }
    // After the division, scaled is used as the remainder; it is doubled to compare with one half
    // as above.
    detail::BigUInt twice = scaled;
    twice.shift_left(1);
    const int against_half = compare(twice, divisor);
    if (against_half > 0 || (against_half == 0 && (quotient & 1U) != 0)) {
        ++quotient;
        if (quotient == 0)
            return {std::uint64_t{1} << 63, -shift + 1};
    }
    return {quotient, -shift};
}

// Most coordinate tokens have at most 15 digits: the double nearest to them
// then comes from one double operation, and it is also the twice-rounded value
// unless the token lies within 2^-11 of a double's spacing from a point half-way
// between two doubles. Returns nullopt there, and where the spacing changes
// (a power of two), for the exact path to decide.
std::optional<double> nearest_when_safe(std::uint64_t mantissa, long exponent)
{
    constexpr long max_exact = detail::max_exact_double_power_of_ten;
    // Below 2^53 the mantissa is exact as a double, and so is the power, so the single
    // multiplication or division rounds only once.
    if (mantissa >= (std::uint64_t{1} << 53) || exponent > max_exact || exponent < -max_exact)
        return std::nullopt;
    const auto m = static_cast<double>(mantissa);
    double nearest;
    double above;  // exact value minus nearest, up to rounding of its last bit
    if (exponent >= 0) {
        const double power = detail::exact_double_powers_of_ten[static_cast<std::size_t>(exponent)];
        nearest = m * power;
        // fma rounds only at the end, so it recovers the error that the multiplication dropped.
        above = std::fma(m, power, -nearest);
    } else {
        const double power = detail::exact_double_powers_of_ten[static_cast<std::size_t>(-exponent)];
        nearest = m / power;
        // fma gives nearest * power - m; negating it and dividing by power turns it into the exact
        // value minus nearest.
        above = -std::fma(nearest, power, -m) / power;
    }
    if (above == 0.0)
        return nearest;
    const auto bits = std::bit_cast<std::uint64_t>(nearest);
    constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
    // At a power of two the doubles below lie half as far apart as those above, so one
    // half_spacing would not serve both sides.
    if ((bits & fraction_mask) == 0)
        return std::nullopt;
    // Clearing the fraction bits leaves the power of two at or below nearest; 2^-53 of it is half
    // the distance to the next double.
    const double half_spacing = std::bit_cast<double>(bits & ~fraction_mask) * 0x1p-53;
    // The band is 2^-8 of half a spacing, or 2^-9 of a whole one. That is wider than the reach of
    // the 64-bit rounding, with room for the rounding in above itself.
    if (std::fabs(std::fabs(above) - half_spacing) <= half_spacing * 0x1p-8)
        return std::nullopt;
    return nearest;
}

// The common token: at most 19 digits and no exponent, read from the value
// of its digits without building the digit string. nullopt sends every other token the
// general way, which must give the same value: the tests check the two
// against each other and against an independent reading.
std::optional<double> parse_short_token(const NumberText& parts)
{
    // "2252858.7749" has 11 digits, mantissa 22528587749 and exponent -4, so it usually ends with
    // one division by 10^4.
    const std::size_t digits = parts.integer_digits.size() + parts.fraction_digits.size();
    // Up to 19 digits, leading zeros included, cannot overflow the mantissa.
    if (digits > 19 || parts.exponent != 0)
        return std::nullopt;
    const std::uint64_t mantissa = parts.mantissa;
    // Zero has to leave here, since round_fast_mantissa cannot take it; "-0.00" keeps its sign.
    if (mantissa == 0)
        return parts.negative ? -0.0 : 0.0;
    const long exponent = -static_cast<long>(parts.fraction_digits.size());
    if (const auto nearest = nearest_when_safe(mantissa, exponent))
        return parts.negative ? -*nearest : *nearest;
    const auto rounded = round_fast_mantissa(mantissa, exponent);
    // Happens with 19 fraction digits, as in ".1234567890123456789": exponent -19 is out of range,
    // and value_of goes on to round_exact.
    if (!rounded)
        return std::nullopt;
    return to_double(parts.negative, *rounded);
}

// Tries the ways from cheapest to dearest: the short token, then the trimmed digits in 128 bits,
// then big integers. Without allow_fast_path only the last is used.
double value_of(const NumberText& parts, bool allow_fast_path)
{
    if (allow_fast_path) {
        if (const auto value = parse_short_token(parts))
            return *value;
    }
    const Significand value = significand_of(parts);
    const double zero = parts.negative ? -0.0 : 0.0;
    if (value.digits.empty())
        return zero;
    // The value lies from 10^(magnitude - 1) up to below 10^magnitude. Doubles end near 1.8 *
    // 10^308 and round to zero below about 2.5 * 10^-324, so the cuts at 400 never change a
    // result. They also keep "1E999999" from building a huge power of ten.
    const long magnitude = value.exponent + static_cast<long>(value.digits.size());
    if (magnitude > 400)
        return parts.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (magnitude < -400)
        return zero;
    if (allow_fast_path) {
        if (const auto rounded = round_fast(value.digits, value.exponent))
            return to_double(parts.negative, *rounded);
    }
    return to_double(parts.negative, round_exact(value.digits, value.exponent));
}

// Only a malformed token gives nullopt; one out of range gives an infinity or a zero.
std::optional<double> parse(std::string_view token, bool allow_fast_path)
{
    const auto parts = scan_number_text(token);
    if (!parts)
        return std::nullopt;
    return value_of(*parts, allow_fast_path);
}

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Above every base in use, so the single test digit >= base rejects both foreign characters
    // and digits too large for the base.
    return 99;
}

}  // namespace

std::optional<double> parse_number_token(std::string_view token)
{
    return parse(token, true);
}

namespace detail {
std::optional<double> parse_number_token_exact(std::string_view token)
{
    return parse(token, false);
}
}  // namespace detail

double number_text_value(const NumberText& text)
{
    return value_of(text, true);
}

std::size_t significant_digit_count(const NumberText& text)
{
    // Positions count from 1, so 0 means that no non-zero digit has been met. In "0012.50" the
    // first is at 3 and the last at 5, giving 3 digits; zeros between them count.
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t count = 0;
    for (const std::string_view digits : {text.integer_digits, text.fraction_digits}) {
        for (const char digit : digits) {
            ++count;
            if (digit == '0')
                continue;
            if (first == 0)
                first = count;
            last = count;
        }
    }
    return first == 0 ? 0 : last - first + 1;
}

std::optional<std::size_t> significant_digit_count(std::string_view token)
{
    const auto text = scan_number_text(token);
    if (!text)
        return std::nullopt;
    return significant_digit_count(*text);
}

std::optional<std::int32_t> parse_integer_token(std::string_view token)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
        negative = token[pos] == '-';
        ++pos;
    }
    int base = 10;
    const std::string_view rest = token.substr(pos);
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        pos += 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        pos += 2;
    } else if (rest.starts_with('%')) {
        base = 2;
        pos += 1;
    } else if (rest.starts_with('&')) {
        base = 8;
        pos += 1;
    }
    // An empty token, a lone sign or a bare prefix has no digits.
    if (pos == token.size())
        return std::nullopt;
    // A negative decimal may reach one further than a positive one, as two's complement does.
    const std::uint64_t limit = base == 10 ? (negative ? 2147483648ULL : 2147483647ULL) : 0xFFFFFFFFULL;
    std::uint64_t value = 0;
    for (; pos < token.size(); ++pos) {
        const int digit = digit_value(token[pos]);
        if (digit >= base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so value stays below 2^32 before the next multiplication and
        // cannot overflow 64 bits, however long the token.
        if (value > limit)
            return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // Negated as unsigned, which wraps instead of overflowing: "-2147483648" keeps the bits
    // 0x80000000, and "-$1" becomes 0xFFFFFFFF, which is -1.
    if (negative)
        bits = 0U - bits;
    return static_cast<std::int32_t>(bits);
}

}  // namespace kelmora
