// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

namespace kelmora {
namespace {

// Cuts a token into its parts in one walk from left to right, returning nullopt where the grammar
// breaks; the digit views point into the caller's token, so that text must outlive the result.
bool is_digit(char c)
{
    return static_cast<unsigned>(c - '0') < 10U;
}

}  // namespace

std::optional<NumberText> scan_number_text(std::string_view token)
{
    NumberText parts;
    const char* at = token.data();
    const char* const end = at + token.size();
    if (at != end && (*at == '+' || *at == '-')) {
        parts.negative = *at == '-';
        parts.plain = parts.negative;
        ++at;
    }
    const auto read_digits = [&]() {
        const char* const start = at;
        // The mantissa runs on over both calls: for "12.50" it is 12 after the integer digits and
        // 1250 after the fraction.
        while (at != end && is_digit(*at))
            parts.mantissa = parts.mantissa * 10 + static_cast<std::uint64_t>(*at++ - '0');
        return std::string_view(start, static_cast<std::size_t>(at - start));
    };
    parts.integer_digits = read_digits();
    parts.integer = parts.mantissa;
    if (at != end && *at == '.') {
        ++at;
        parts.fraction_digits = read_digits();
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
        while (at != end && is_digit(*at)) {
            // Further digits are consumed but no longer counted, so that a long exponent cannot
            // overflow: "1e1234567" gives 123456.
            if (exponent < 100000)
                exponent = exponent * 10 + (*at - '0');
            ++at;
        }
        parts.exponent = negative_exponent ? -exponent : exponent;
    }
    // Refuses leftovers such as the second point of "1.2.3", and "1ex", whose exponent has no
    // digits.
    if (at != end)
        return std::nullopt;
    return parts;
}

}  // namespace kelmora
