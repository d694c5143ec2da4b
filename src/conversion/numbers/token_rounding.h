// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fast path of the fixed format for a number token: its rounding done on
// the token's digits, without reading it into a double. It must agree with
// the routines it stands for, and its tests check that it does:
//   the fixed text of *round_token(t, d) in width w
//     == fixed_format(*parse_number_token(t), w, d)
//   the same without trailing zeros (without_trailing_zeros), for up to
//   max_general_decimals decimals
//     == general_format of the value read back from that fixed text
// It takes the common tokens: [-] digits [. digits], at most 15 significant
// digits and an integer part below 10^(15 - d). The double read from such a
// token lies so close to the token's value that both round alike, unless the
// digits after the d-th decimal are exactly a half: then the double's side
// decides. Every other token gives nullopt and takes the routines themselves.

#include "conversion/numbers/decimal_digits.h"
#include "conversion/numbers/number_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

// A value rounded to `decimals` decimals, halves up, its sign kept.
using RoundedToken = detail::FixedDecimal;

inline constexpr int max_rounded_token_decimals = 15;
// The longest text of a rounded token: a sign, 16 digits (a 0 before 15
// decimals) and a point.
inline constexpr std::size_t max_rounded_text_length = 18;

// The bound of a rounded token's integer part: with its `decimals` decimals
// it has at most 15 significant digits.
inline constexpr std::uint64_t rounded_integer_end(int decimals)
{
    return detail::pow10_u64(max_rounded_token_decimals - decimals);
}

namespace detail {
using RoundTokenTo = std::optional<RoundedToken> (*)(const NumberText&);
// The rounding for each count of decimals, indexed by it.
extern const std::array<RoundTokenTo, max_rounded_token_decimals + 1> round_token_to_decimals;
}  // namespace detail

// `decimals` from 0 to max_rounded_token_decimals. Inline: a row rounds
// each of its values.
inline std::optional<RoundedToken> round_token(const NumberText& text, int decimals)
{
    return detail::round_token_to_decimals[static_cast<std::size_t>(decimals)](text);
}
std::optional<RoundedToken> round_token(std::string_view token, int decimals);

// The general format writes values from 10^-5 up positionally, so a value of
// up to this many decimals is written as its digits.
inline constexpr int max_general_decimals = 5;

// The same value with as few decimals as write it: what the general format
// writes of it, when it has at most max_general_decimals decimals.
RoundedToken without_trailing_zeros(RoundedToken value);

// The fixed format's text of a rounded value, through the one fixed writer
// (decimal_digits.h). `at` has room for max(width, max_rounded_text_length)
// bytes.
inline std::size_t rounded_text_length(const RoundedToken& value)
{
    return detail::fixed_text_length(value);
}
inline char* write_rounded_fixed(char* at, const RoundedToken& value, int width)
{
    return detail::write_fixed(at, value, width);
}
// The same where `at` has room for detail::word_past_fixed_text bytes more.
inline char* write_rounded_fixed_with_word_room(char* at, const RoundedToken& value, int width)
{
    return detail::write_fixed_with_word_room(at, value, width);
}
// The same without padding.
inline char* write_rounded_text(char* at, const RoundedToken& value)
{
    return detail::write_fixed(at, value, 0);
}
inline void append_rounded_fixed(std::string& out, const RoundedToken& value, int width)
{
    detail::append_fixed(out, value, width);
}

}  // namespace kelmora
