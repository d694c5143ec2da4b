// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a number token cut into its parts, once, for every routine that
// reads a token: its value, its count of significant digits, its rounding on
// its digits.
//
// Grammar: [+|-] digits [. digits] [(E|e) [+|-] digits], with at least one
// digit before or after the point. Only a point separates decimals.
//   "-12.50"  -> negative, integer "12", fraction "50", exponent 0
//   "+5"      -> integer "5", not plain;  "5." -> integer "5", fraction "";  ".5" -> fraction "5"
//   "25e-1"   -> integer "25", exponent -1, not plain
// Malformed, nullopt: "", "-", ".", "1.2.3", "5-3", "1e", "1e+", "2252858,7749".

#include "conversion/numbers/byte_words.h"
#include "conversion/numbers/powers_of_ten.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace kelmora {

// value = (integer_digits fraction_digits) * 10^(exponent - fraction_digits.size())
struct NumberText {
    bool negative = false;
    bool plain = true;  // [-] digits [. digits]: neither a plus sign nor an exponent
    std::string_view integer_digits;  // leading zeros kept
    std::string_view fraction_digits;  // trailing zeros kept
    long exponent = 0;  // as written, clamped far beyond the double range
    // The integer digits read as one integer, and all digits read as one;
    // exact for up to 19 digits, modulo 2^64 beyond.
    std::uint64_t integer = 0;
    std::uint64_t mantissa = 0;
};

// What may be read past a token's end: nothing, or a word of bytes (the
// line scanner's tokens), which lets a short token be read a word at a time.
enum class TokenRoom { exact, word_past_end };

namespace detail {

// Eight bytes from `at`, before the token's end, of a token followed by a
// word of bytes that may be read: zero bytes stand for those past its end.
[[gnu::always_inline]] inline std::uint64_t load_eight_bytes_before_room(const char* at, const char* end)
{
    const auto available = end - at;
    const std::uint64_t word = load_word(at);
    return available >= 8 ? word : word & (~std::uint64_t{0} >> ((8 - available) * 8));
}

// The count of digits that the word starts with, 0 to 8. A byte's test
// carries into the bytes after it only from a byte that is no digit, so the
// first byte flagged is the first that is no digit.
[[gnu::always_inline]] inline int leading_digit_count(std::uint64_t word)
{
    const std::uint64_t not_digits =
        ((word + 0x4646464646464646) | (word - 0x3030303030303030)) & 0x8080808080808080;
    return not_digits == 0 ? 8 : std::countr_zero(not_digits) >> 3;
}

// The value of the first `count` (1 to 8) digits of the word, all eight
// bytes at once as fast_float reads them, with zeros in front of the digits.
[[gnu::always_inline]] inline std::uint64_t value_of_leading_digits(std::uint64_t word, int count)
{
    std::uint64_t digits = (word - 0x3030303030303030) << ((8 - count) * 8);
    constexpr std::uint64_t mask = 0x000000FF000000FF;
    constexpr std::uint64_t mul1 = 0x000F424000000064;  // 100 + (1000000 << 32)
    constexpr std::uint64_t mul2 = 0x0000271000000001;  // 1 + (10000 << 32)
    digits = (digits * 10) + (digits >> 8);
    return (((digits & mask) * mul1) + (((digits >> 16) & mask) * mul2)) >> 32;
}

// Reads the run of digits at `at` into `value`; returns its end. A token of
// eight bytes or more, or one with room past it, is read eight bytes a step.
template <TokenRoom Room>
[[gnu::always_inline]] inline const char* read_digit_run(const char* begin, const char* at, const char* end,
                                                         std::uint64_t& value)
{
    if (Room == TokenRoom::exact && end - begin < 8) {
        while (at != end && static_cast<unsigned>(*at - '0') < 10U)
            value = value * 10 + static_cast<unsigned>(*at++ - '0');
        return at;
    }
    while (at != end) {
        const std::uint64_t word =
            Room == TokenRoom::exact ? load_word_within(at, end) : load_eight_bytes_before_room(at, end);
        const int count = leading_digit_count(word);
        if (count == 0)
            break;
        value = value * pow10_u64(count) + value_of_leading_digits(word, count);
        at += count;
        if (count < 8)
            break;
    }
    return at;
}

}  // namespace detail

// Inline, so that the parts of a token of a row stay in registers.
template <TokenRoom Room = TokenRoom::exact>
[[gnu::always_inline]] inline std::optional<NumberText> scan_number_text(std::string_view token)
{
    NumberText parts;
    const char* at = token.data();
    const char* const end = at + token.size();
    if (at != end && (*at == '+' || *at == '-')) {
        parts.negative = *at == '-';
        parts.plain = parts.negative;
        ++at;
    }
    const char* const integer_start = at;
    at = detail::read_digit_run<Room>(token.data(), at, end, parts.mantissa);
    parts.integer_digits = std::string_view(integer_start, static_cast<std::size_t>(at - integer_start));
    parts.integer = parts.mantissa;
    if (at != end && *at == '.') {
        const char* const fraction_start = ++at;
        at = detail::read_digit_run<Room>(token.data(), at, end, parts.mantissa);
        parts.fraction_digits = std::string_view(fraction_start, static_cast<std::size_t>(at - fraction_start));
    }
    if (parts.integer_digits.empty() && parts.fraction_digits.empty())
        return std::nullopt;
    if (at != end && (*at == 'E' || *at == 'e')) {
        parts.plain = false;
        ++at;
        bool negative_exponent = false;
        if (at != end && (*at == '+' || *at == '-')) {
            negative_exponent = *at == '-';
            ++at;
        }
        if (at == end)
            return std::nullopt;
        long exponent = 0;
        while (at != end && static_cast<unsigned>(*at - '0') < 10U) {
            if (exponent < 100000)
                exponent = exponent * 10 + (*at - '0');
            ++at;
        }
        parts.exponent = negative_exponent ? -exponent : exponent;
    }
    if (at != end)
        return std::nullopt;
    return parts;
}

}  // namespace kelmora
