// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_rounding.h"

#include "decimal_digits.h"
#include "powers_of_ten.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace kelmora {
namespace {

constexpr int significant_digits_kept = 15;

// One copy for each count of decimals, so that the count is known when
// compiled: the lists round every value of a row alike.
template <int Decimals>
std::optional<RoundedToken> round_token_to(const NumberText& text)
{
    constexpr int integer_digits_kept = significant_digits_kept - Decimals;
    if (!text.plain)
        return std::nullopt;
    const std::string_view integer_part = text.integer_digits;
    const auto leading_zeros = std::min(integer_part.find_first_not_of('0'), integer_part.size());
    const auto integer_digits = static_cast<std::ptrdiff_t>(integer_part.size() - leading_zeros);
    if (integer_digits > integer_digits_kept)
        return std::nullopt;
    RoundedToken value{text.negative, text.integer, 0, Decimals};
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
    const auto written_decimals = fraction_end - fraction_start;
    for (int i = 0; i < Decimals; ++i)
        value.fraction = value.fraction * 10 + (i < written_decimals ? static_cast<unsigned>(fraction_start[i] - '0') : 0U);
    if (written_decimals > Decimals) {
        const char next = fraction_start[Decimals];
        if (next == '5' && last == fraction_start + Decimals + 1)
            return std::nullopt;
        if (next >= '5' && ++value.fraction == detail::pow10_u64(Decimals)) {
            value.fraction = 0;
            ++value.integer;
        }
    }
    if (value.integer >= detail::pow10_u64(integer_digits_kept))
        return std::nullopt;
    return value;
}

using RoundTo = std::optional<RoundedToken> (*)(const NumberText&);

template <int... Decimals>
constexpr std::array<RoundTo, sizeof...(Decimals)> rounders(std::integer_sequence<int, Decimals...>)
{
    return {round_token_to<Decimals>...};
}

constexpr auto round_to_decimals = rounders(std::make_integer_sequence<int, max_rounded_token_decimals + 1>());

}  // namespace

std::optional<RoundedToken> round_token(const NumberText& text, int decimals)
{
    return round_to_decimals[static_cast<std::size_t>(decimals)](text);
}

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
