// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/number_format.h"

#include "conversion/numbers/decimal_digits.h"
#include "conversion/numbers/decimal_rounding.h"
#include "conversion/numbers/powers_of_ten.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kelmora {
namespace {

using detail::digit_count;
using detail::write_digits;

constexpr std::uint64_t fifteen_digits_min = detail::pow10_u64(14);
constexpr std::uint64_t fifteen_digits_end = detail::pow10_u64(15);

// Writes exactly `count` digits of value, zeros in front.
void append_digits(std::string& out, std::uint64_t value, int count)
{
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(count));
    write_digits(out.data() + start, value, count);
}

void append_unsigned(std::string& out, std::uint64_t value)
{
    append_digits(out, value, digit_count(value));
}

bool append_non_finite(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "Nan";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "+Inf";
        return true;
    }
    return false;
}

void pad_from(std::string& out, std::size_t start, int width)
{
    const std::size_t length = out.size() - start;
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.insert(start, static_cast<std::size_t>(width) - length, ' ');
}

// Fifteen significant digits of a positive magnitude: value = digits * 10^(exponent - 14).
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};

// The guess from the binary exponent may be one too low or one too high, so
// the result is checked against both neighbours: a rounding that lands on
// exactly 10^14 may belong to the exponent below, whose own rounding does not
// carry.
SignificantDigits fifteen_significant_digits(double magnitude)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased_exponent = static_cast<int>(bits >> 52);
    const int binary_exponent = biased_exponent != 0 ? biased_exponent - 1023 : std::ilogb(magnitude);
    int exponent = (binary_exponent * 78913) >> 18;  // about binary_exponent * log10(2)
    std::uint64_t digits = detail::round_nudged_half_up(magnitude, 14 - exponent);
    for (;;) {
        if (digits >= fifteen_digits_end) {
            ++exponent;
        } else if (digits < fifteen_digits_min) {
            --exponent;
        } else {
            break;
        }
        digits = detail::round_nudged_half_up(magnitude, 14 - exponent);
    }
    if (digits == fifteen_digits_min) {
        const std::uint64_t below = detail::round_nudged_half_up(magnitude, 15 - exponent);
        if (below < fifteen_digits_end)
            return {below, exponent - 1};
    }
    return {digits, exponent};
}

// Trailing zeros of a run of digits (from the right) that may be dropped.
std::size_t trimmed_length(const char* digits, std::size_t length)
{
    while (length > 0 && digits[length - 1] == '0')
        --length;
    return length;
}

void append_general(std::string& out, bool negative, SignificantDigits value)
{
    if (negative)
        out += '-';
    char digits[15];
    write_digits(digits, value.digits, 15);
    const int e = value.exponent;
    if (e >= -5 && e <= 14) {
        if (e >= 0) {
            const auto integer_length = static_cast<std::size_t>(e + 1);
            out.append(digits, integer_length);
            const std::size_t end = trimmed_length(digits, 15);
            if (end > integer_length) {
                out += '.';
                out.append(digits + integer_length, end - integer_length);
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out.append(digits, trimmed_length(digits, 15));
        }
        return;
    }
    out += digits[0];
    const std::size_t end = trimmed_length(digits, 15);
    if (end > 1) {
        out += '.';
        out.append(digits + 1, end - 1);
    }
    out += 'E';
    if (e < 0)
        out += '-';
    append_unsigned(out, static_cast<std::uint64_t>(e < 0 ? -e : e));
}

}  // namespace

namespace detail {
namespace {

// More decimals than this are written a digit at a time.
constexpr int max_word_written_decimals = 20;

// The text after the padding, its digits a word at a time: up to 8 bytes
// past its end are written too.
[[gnu::always_inline]] inline char* write_fixed_digit_words(char* at, const FixedDecimal& value, int integer_digits)
{
    *at = '-';
    at += value.negative ? 1 : 0;
    at = write_digit_words(at, value.integer, integer_digits);
    if (value.decimals > 0) {
        *at++ = '.';
        at = write_digit_words(at, value.fraction, value.decimals);
    }
    return at;
}

// write_fixed, where `at` has room for a word past the text or not.
template <bool WordRoom>
char* write_fixed_text(char* at, const FixedDecimal& value, int width)
{
    const int integer_digits = digit_count(value.integer);
    const int length = (value.negative ? 1 : 0) + integer_digits + (value.decimals > 0 ? value.decimals + 1 : 0);
    if (length < width) {
        const int padding = width - length;
        // Most paddings are short: one word of spaces, the text written over
        // those beyond the padding, which still lie inside the width.
        if (width >= 8 && padding <= 8)
            std::memcpy(at, "        ", 8);
        else
            std::fill_n(at, padding, ' ');
        at += padding;
    }
    if (value.decimals > max_word_written_decimals) [[unlikely]] {
        if (value.negative)
            *at++ = '-';
        write_digits(at, value.integer, integer_digits);
        at += integer_digits;
        *at++ = '.';
        write_digits(at, value.fraction, value.decimals);
        return at + value.decimals;
    }
    if constexpr (WordRoom) {
        return write_fixed_digit_words(at, value, integer_digits);
    } else {
        // Into a buffer with room for the word past the text's end.
        char text[1 + 20 + 1 + max_word_written_decimals + 8];
        write_fixed_digit_words(text, value, integer_digits);
        copy_short_text(at, text, static_cast<std::size_t>(length));
        return at + length;
    }
}

}  // namespace

char* write_fixed(char* at, const FixedDecimal& value, int width)
{
    return write_fixed_text<false>(at, value, width);
}

char* write_fixed_with_word_room(char* at, const FixedDecimal& value, int width)
{
    return write_fixed_text<true>(at, value, width);
}
}  // namespace detail

void append_general_format(std::string& out, double value)
{
    if (append_non_finite(out, value))
        return;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        out += negative ? "-0" : "0";
        return;
    }
    append_general(out, negative, fifteen_significant_digits(magnitude));
}

std::string general_format(double value)
{
    std::string out;
    append_general_format(out, value);
    return out;
}

std::string general_format(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string out;
    if (magnitude < fifteen_digits_end) {
        if (negative)
            out += '-';
        append_unsigned(out, magnitude);
        return out;
    }
    const int length = digit_count(magnitude);
    const std::uint64_t divisor = detail::pow10_u64(length - 15);
    std::uint64_t digits = magnitude / divisor;
    const std::uint64_t remainder = magnitude % divisor;
    int exponent = length - 1;
    if (remainder >= divisor - remainder)
        ++digits;
    if (digits == fifteen_digits_end) {
        digits = fifteen_digits_min;
        ++exponent;
    }
    append_general(out, negative, {digits, exponent});
    return out;
}

std::optional<detail::FixedDecimal> fixed_decimal(double value, int decimals)
{
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const double integer_part = std::floor(magnitude);
    if (!(integer_part < 1e15))
        return std::nullopt;
    auto integer = static_cast<std::uint64_t>(integer_part);
    const int integer_digits = integer == 0 ? 0 : digit_count(integer);
    const int rounded_decimals = std::min(decimals, 15 - integer_digits);
    std::uint64_t fraction_digits = detail::round_nudged_half_up(magnitude - integer_part, rounded_decimals);
    if (fraction_digits >= detail::pow10_u64(rounded_decimals)) {
        fraction_digits -= detail::pow10_u64(rounded_decimals);
        ++integer;
    }
    // Decimals beyond the 15 significant digits are zeros.
    return detail::FixedDecimal{negative, integer, fraction_digits * detail::pow10_u64(decimals - rounded_decimals),
                                decimals};
}

void append_fixed_format(std::string& out, double value, int width, int decimals)
{
    const std::size_t start = out.size();
    if (append_non_finite(out, value)) {
        pad_from(out, start, width);
        return;
    }
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    if (const auto fixed = fixed_decimal(value, decimals)) {
        detail::append_fixed(out, *fixed, width);
        return;
    }
    const bool negative = std::signbit(value);
    const double integer_part = std::floor(std::fabs(value));

    // Integer part of 16 or more digits: round it at its 15th digit. It has no
    // fraction, so the nudge changes nothing.
    const auto [digits, exponent] = fifteen_significant_digits(integer_part);
    if (exponent >= 36) {
        out += negative ? '-' : ' ';
        char text[15];
        write_digits(text, digits, 15);
        out += text[0];
        out += '.';
        out.append(text + 1, 14);
        out += "E+";
        const int exponent_digits = digit_count(static_cast<std::uint64_t>(exponent));
        append_digits(out, static_cast<std::uint64_t>(exponent), std::max(3, exponent_digits));
        pad_from(out, start, width);
        return;
    }
    if (negative)
        out += '-';
    append_unsigned(out, digits);
    out.append(static_cast<std::size_t>(exponent - 14), '0');
    if (decimals > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(decimals), '0');
    }
    pad_from(out, start, width);
}

std::string fixed_format(double value, int width, int decimals)
{
    std::string out;
    append_fixed_format(out, value, width, decimals);
    return out;
}

char* write_integer(char* at, std::int64_t value, int width)
{
    constexpr std::int64_t eight_digits_end = 100000000;
    if (value >= 0 && value < eight_digits_end && width >= 8) {
        // A row number or a count: the last eight characters are one word,
        // the number's eight digits with spaces for the zeros in front.
        const auto number = static_cast<std::uint64_t>(value);
        at = std::fill_n(at, width - 8, ' ');
        const std::uint64_t digits = detail::eight_digit_text(number);
        detail::store_digit_text(at, detail::with_leading_spaces(digits, 8 - detail::digit_count(number)), 0);
        return at + 8;
    }
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return detail::write_fixed(at, {negative, magnitude, 0, 0}, width);
}

std::string integer_format(std::int64_t value, int width)
{
    std::string out(std::max(static_cast<std::size_t>(std::max(width, 0)), max_integer_text_length), ' ');
    out.resize(static_cast<std::size_t>(write_integer(out.data(), value, width) - out.data()));
    return out;
}

}  // namespace kelmora
