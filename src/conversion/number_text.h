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

#include <cstdint>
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
    // exact for up to 19 digits.
    std::uint64_t integer = 0;
    std::uint64_t mantissa = 0;
};

std::optional<NumberText> scan_number_text(std::string_view token);

}  // namespace kelmora
