// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An independent oracle for the general and fixed formats: glibc prints the
// exact decimal value of a double, and the nudge and the rounding are done on
// that text, digit by digit. Slow, and shares no code with the formats.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace kelmora::oracle {

// The exact decimal value of a finite double, with 1200 decimals: enough for
// the smallest subnormal (1074 decimals) divided by 2^52.
inline std::string exact_decimal(double value)
{
    std::string text(1600, '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.1200f", value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The exact decimal sum of two non-negative decimal texts with 1200 decimals.
inline std::string add_decimals(std::string a, std::string b)
{
    // Both padded with zeros to one integer length, one digit more than the
    // longer has, so that the digits line up and the carry has room.
    const std::size_t integer_length = std::max(a.find('.'), b.find('.')) + 1;
    const auto padded = [integer_length](const std::string& s) {
        std::string text(integer_length - s.find('.'), '0');
        text += s;
        return text;
    };
    a = padded(a);
    b = padded(b);
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] == '.')
            continue;
        const int sum = (a[i] - '0') + (b[i] - '0') + carry;
        a[i] = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    return a;
}

// Adds one unit at the last digit of a run of digits; true when it carried
// out of the first digit (the run is then all zeros).
inline bool increment_digits(std::string& digits)
{
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        return true;
    ++digits[i - 1];
    return false;
}

// Digits of a positive decimal text rounded halves up at `count` significant
// digits; returns the digits and the decimal exponent of the first.
inline std::pair<std::string, int> round_significant(const std::string& decimal, int count)
{
    const std::size_t point = decimal.find('.');
    std::string digits = decimal.substr(0, point) + decimal.substr(point + 1);
    const std::size_t first = digits.find_first_not_of('0');
    int exponent = static_cast<int>(point) - static_cast<int>(first) - 1;
    digits += std::string(static_cast<std::size_t>(count) + 1, '0');
    std::string kept = digits.substr(first, static_cast<std::size_t>(count));
    if (digits[first + static_cast<std::size_t>(count)] >= '5' && increment_digits(kept)) {
        kept.insert(0, "1");
        kept.pop_back();
        ++exponent;
    }
    return {kept, exponent};
}

// A non-negative decimal text divided by 2^bits (bits up to 26), exact while
// the text has decimals enough.
inline std::string divided_by_power_of_two(std::string decimal, int bits)
{
    const long divisor = 1L << bits;
    long remainder = 0;
    for (char& c : decimal) {
        if (c == '.')
            continue;
        const long value = remainder * 10 + (c - '0');
        c = static_cast<char>('0' + value / divisor);
        remainder = value % divisor;
    }
    return decimal;
}

// The magnitude with its fraction raised by 2^-52 of itself (below 1 that is
// the whole magnitude), as an exact decimal text. The nudge is divided in
// decimal, since 2^-52 of a subnormal is below the smallest double.
inline std::string nudged_decimal(double magnitude)
{
    std::string nudge = exact_decimal(magnitude - std::floor(magnitude));
    for (int i = 0; i < 4; ++i)
        nudge = divided_by_power_of_two(std::move(nudge), 13);
    return add_decimals(exact_decimal(magnitude), nudge);
}

// The general format of a finite double.
inline std::string general(double value)
{
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";
    auto [digits, exponent] = round_significant(nudged_decimal(std::fabs(value)), 15);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (exponent < -5 || exponent > 14) {
        std::string text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        return sign + text + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integer_length = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= integer_length)
        return sign + digits + std::string(integer_length - digits.size(), '0');
    return sign + digits.substr(0, integer_length) + "." + digits.substr(integer_length);
}

// The fixed format of a finite double, without the spaces in front: at most
// 15 significant digits, the integer part of more than 15 digits rounded at
// its 15th, exponent form from 10^36.
inline std::string fixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 15);
    const std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    const std::string integer = exact_decimal(std::floor(magnitude));
    const std::size_t integer_digits = integer.starts_with("0.") ? 0 : integer.find('.');
    if (integer_digits > 15) {
        auto [digits, exponent] = round_significant(integer, 15);
        if (exponent >= 36) {
            std::string exponent_text = std::to_string(exponent);
            exponent_text.insert(0, 3 - std::min<std::size_t>(3, exponent_text.size()), '0');
            return (sign.empty() ? " " : sign) + digits.substr(0, 1) + "." + digits.substr(1) + "E+" + exponent_text;
        }
        std::string text = sign + digits + std::string(static_cast<std::size_t>(exponent - 14), '0');
        if (decimals > 0)
            text += "." + std::string(static_cast<std::size_t>(decimals), '0');
        return text;
    }
    const auto rounded_decimals = std::min(static_cast<std::size_t>(decimals), 15 - integer_digits);
    std::string sum = nudged_decimal(magnitude);
    const std::size_t point = sum.find('.');
    std::string kept = sum.substr(0, point) + sum.substr(point + 1, rounded_decimals);
    if (sum[point + 1 + rounded_decimals] >= '5' && increment_digits(kept))
        kept.insert(0, "1");
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size() - rounded_decimals - 1));
    std::string text = sign + kept.substr(0, kept.size() - rounded_decimals);
    if (decimals > 0) {
        text += "." + kept.substr(kept.size() - rounded_decimals);
        text += std::string(static_cast<std::size_t>(decimals) - rounded_decimals, '0');
    }
    return text;
}

// The text preceded by spaces up to `width` characters; never cut: a fixed
// format's field.
inline std::string right_aligned(std::string_view text, int width)
{
    std::string out(text);
    if (width > 0 && out.size() < static_cast<std::size_t>(width))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

}  // namespace kelmora::oracle
