// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three ways numbers are written. All use a point, no thousands separator,
// and do not depend on the process locale.
//
// General format: 15 significant digits, halves up after the nudge (the
// fraction, or for magnitudes below 1 the whole magnitude, raised by 2^-52 of
// itself); positional for decimal exponents -5..14 with trailing zeros removed,
// otherwise "1.5E20" / "1.2E-6". Infinities "+Inf"/"-Inf", not-a-number "Nan".
//   2252858.7749 -> "2252858.7749", -0.0 -> "-0", 1e15 -> "1E15",
//   2^60 -> "1.15292150460685E18"
// A value read from a token of at most 15 significant digits comes back with
// that token's digits.
//
// Fixed format (width w, d decimals): halves up after the nudge of the
// fraction, at most 15 significant digits, right-aligned in w characters and
// never cut; magnitudes rounding to 10^36 or more in exponent form
// (" 1.00000000000000E+036").
//   (2252858.7749, 12, 3) -> " 2252858.775", (-0.0001, 12, 3) -> "      -0.000",
//   (2.5, 8, 0) -> "       3", (-12345678.1234, 12, 3) -> "-12345678.123"
//
// Integer format: decimal digits, "-" when negative, right-aligned in w.
//   (1, 8) -> "       1", (-8, 8) -> "      -8", (123456789, 8) -> "123456789"

#include "conversion/numbers/decimal_digits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

std::string general_format(double value);
std::string general_format(std::int64_t value);

std::string fixed_format(double value, int width, int decimals);
std::string integer_format(std::int64_t value, int width);

// The integer format written at `at`, which has room for
// max(width, max_integer_text_length) bytes; returns its end. It writes
// max(width, length of the text) bytes and no more.
inline constexpr std::size_t max_integer_text_length = 20;  // "-9223372036854775808"
char* write_integer(char* at, std::int64_t value, int width);

// The fixed format's digits of a value whose integer part lies below 10^15,
// `decimals` from 0 to 15; nullopt for other values (larger ones, infinities,
// not-a-number), which the fixed format writes in its other ways.
//   (2252858.7749, 3) -> {false, 2252858, 775, 3}
std::optional<detail::FixedDecimal> fixed_decimal(double value, int decimals);

// Appending forms for the hot paths of the conversions.
void append_general_format(std::string& out, double value);
void append_fixed_format(std::string& out, double value, int width, int decimals);

}  // namespace kelmora
