// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/token_rounding.h"

#include "conversion/numbers/decimal_digits.h"
#include "conversion/numbers/powers_of_ten.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace kelmora {
namespace {

constexpr int significant_digits_kept = 15;

// The digits of the integer part after its leading zeros.
[[gnu::always_inline]] inline std::ptrdiff_t significant_integer_digits(const NumberText& text)
{
    const std::string_view digits = text.integer_digits;
    if (digits.size() <= 19) [[likely]]
        return text.integer == 0 ? 0 : detail::digit_count(text.integer);
    return static_cast<std::ptrdiff_t>(digits.size() - std::min(digits.find_first_not_of('0'), digits.size()));
}

// One copy for each count of decimals, so that the count is known when
// compiled: the lists round every value of a row alike.
template <int Decimals>
std::optional<RoundedToken> round_token_to(const NumberText& text)
{
    constexpr int integer_digits_kept = significant_digits_kept - Decimals;
    if (!text.plain)
        return std::nullopt;
    const auto integer_digits = significant_integer_digits(text);
    if (integer_digits > integer_digits_kept)
        return std::nullopt;
    RoundedToken value{text.negative, text.integer, 0, Decimals};
    const auto written_decimals = static_cast<std::ptrdiff_t>(text.fraction_digits.size());
    bool round_up = false;
    if (text.integer_digits.size() + text.fraction_digits.size() <= 19
        && integer_digits + written_decimals <= significant_digits_kept) {
        // The common token: its fraction is read off the mantissa, and all
        // its digits are significant ones at most.
        const std::uint64_t fraction = text.mantissa - text.integer * detail::pow10_u64(static_cast<int>(written_decimals));
        if (written_decimals <= Decimals) {
            value.fraction = fraction * detail::pow10_u64(Decimals - static_cast<int>(written_decimals));
        } else {
            const std::uint64_t dropped = detail::pow10_u64(static_cast<int>(written_decimals) - Decimals);
            value.fraction = fraction / dropped;
            const std::uint64_t twice_rest = fraction % dropped * 2;
            if (twice_rest == dropped)
                return std::nullopt;
            round_up = twice_rest > dropped;
        }
    } else {
        const char* const fraction_start = text.fraction_digits.data();
        const char* const fraction_end = fraction_start + text.fraction_digits.size();
        // Significant digits: those of the integer part, then the fraction's up
        // to its last non-zero digit (after the leading zeros when the integer
        // part is 0).
        const char* last = fraction_end;
        while (last != fraction_start && last[-1] == '0')
            --last;
        const char* first = fraction_start;
        if (integer_digits == 0) {
            while (first != last && *first == '0')
                ++first;
        }
        if (integer_digits + (last - first) > significant_digits_kept)
            return std::nullopt;
        for (int i = 0; i < Decimals; ++i)
            value.fraction = value.fraction * 10 + (i < written_decimals ? static_cast<unsigned>(fraction_start[i] - '0') : 0U);
        if (written_decimals > Decimals) {
            const char next = fraction_start[Decimals];
            if (next == '5' && last == fraction_start + Decimals + 1)
                return std::nullopt;
            round_up = next >= '5';
        }
    }
    if (round_up && ++value.fraction == detail::pow10_u64(Decimals)) {
        value.fraction = 0;
        ++value.integer;
    }
    if (value.integer >= rounded_integer_end(Decimals))
        return std::nullopt;
    return value;
}

template <int... Decimals>
constexpr std::array<detail::RoundTokenTo, sizeof...(Decimals)> rounders(std::integer_sequence<int, Decimals...>)
{
    return {round_token_to<Decimals>...};
}

}  // namespace

constinit const std::array<detail::RoundTokenTo, max_rounded_token_decimals + 1> detail::round_token_to_decimals =
    rounders(std::make_integer_sequence<int, max_rounded_token_decimals + 1>());

std::optional<RoundedToken> round_token(std::string_view token, int decimals)
{
    const auto text = scan_number_text(token);
    if (!text)
        return std::nullopt;
    return round_token(*text, decimals);
}

RoundedToken without_trailing_zeros(RoundedToken value)
{
    while (value.decimals > 0 && value.fraction % 10 == 0) {
        value.fraction /= 10;
        --value.decimals;
    }
    return value;
}

}  // namespace kelmora
