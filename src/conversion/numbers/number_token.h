// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number tokens: the value of a run of non-whitespace bytes.
//
// Number grammar: that of number_text.h, [+|-] digits [. digits]
// [(E|e) [+|-] digits], with at least one digit before or after the point.
//   "+5" -> 5, "5." -> 5, ".5" -> 0.5, "-.5" -> -0.5, "1E3" -> 1000,
//   "-0" -> negative zero; "-", ".", "1.2.3", "5-3", "1e", "2252858,7749" and
//   "" are malformed.
// The value is the token's exact decimal value rounded twice, each time to
// nearest with ties to even: first to a 64-bit significand, then to a double.
// This is not always the double nearest to the token (see the tests for
// tokens where the two differ). Values beyond the double range become
// infinities; tiny values become zero or subnormals.
//
// Integer grammar: [+|-] [$|x|X|0x|0X (hex) | % (binary) | & (octal)] digits
// of that base. A decimal value must lie in -2147483648..2147483647; a value
// with a base prefix may use all 32 bits and is read as two's complement
// ("$FFFFFFFF" -> -1).

#include "conversion/numbers/number_text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelmora {

std::optional<double> parse_number_token(std::string_view token);
std::optional<std::int32_t> parse_integer_token(std::string_view token);

// The count of a number token's significant digits, its leading and trailing
// zeros not counted; nullopt when the token is malformed. The general format
// gives back the value of a token of at most 15.
std::optional<std::size_t> significant_digit_count(std::string_view token);

// The same for a token already scanned, which cannot be malformed.
double number_text_value(const NumberText& text);
std::size_t significant_digit_count(const NumberText& text);

namespace detail {
// The exact slow path alone, so that tests can check the fast path against it.
std::optional<double> parse_number_token_exact(std::string_view token);
}  // namespace detail

}  // namespace kelmora
