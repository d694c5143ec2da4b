// SPDX-License-Identifier: GPL-3.0-or-later
// The general, fixed and integer formats for arbitrary doubles and integers.
//   - The general format's text is always a valid number token, close to the
//     value, and reads back as a double whose general format is that text.
//   - A token of at most 15 significant digits comes back with its digits:
//     leading zeros dropped (one 0 kept before the point), trailing zeros after
//     the point dropped, a bare point dropped; exponent form outside 1E-5..1E15.
//   - The fixed format is right-aligned and never cut, has exactly the asked
//     decimals (at most 15) and lies within half a unit of its last decimal.
//   - Both formats give, for every finite double, the digits that exact
//     decimal arithmetic gives.
//   - The rounding on a token's digits, where it takes the token, writes what
//     the fixed format writes of the token's double, and without trailing
//     zeros what the general format writes of that text read back.

#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_token.h"
#include "conversion/numbers/token_rounding.h"
#include "exact_decimal.h"
#include "fuzz_support.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kelmora;
using namespace kelmora::fuzzing;

namespace {

// The largest double whose general format does not round beyond the largest double.
// The double nearest 1.797693134862315e308 lies just below that halfway
// point, so its own 15 digits still round down: only the doubles above it
// write a number that reads as an infinity.
constexpr double largest_readable = 1.797693134862315e308;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

void check_general(double value)
{
    const std::string text = general_format(value);
    if (std::isinf(value)) {
        check(text == (value > 0 ? "+Inf" : "-Inf"), "infinities are +Inf and -Inf");
        return;
    }
    if (std::isnan(value)) {
        check(text == "Nan", "not-a-number is Nan");
        return;
    }
    check(text == oracle::general(value), "the general format gives the digits of exact decimal arithmetic");
    const auto read = parse_number_token(text);
    check(read.has_value(), "the general format writes a valid number token");
    check(text.find('+') == std::string::npos, "the general format writes no plus sign");
    if (std::fabs(value) > largest_readable) {
        // 15 digits of the largest doubles round up beyond the largest double,
        // so "1.79769313486232E308" reads as an infinity.
        check(std::isinf(*read) && text.starts_with(value < 0 ? "-1.79769313486232E308" : "1.79769313486232E308"),
              "the largest doubles write 1.79769313486232E308");
        return;
    }
    check(std::signbit(*read) == std::signbit(value), "the general format keeps the sign, of zero too");
    check(std::fabs(*read - value) <= std::fabs(value) * 6e-15, "the general format keeps 15 significant digits");
    check(general_format(*read) == text, "the general format's text reads back as itself");
}

void check_token_rounding(const std::string& token, int width, int decimals)
{
    const auto rounded = round_token(token, decimals);
    if (!rounded)
        return;
    const auto read = parse_number_token(token);
    check(read.has_value(), "the rounding on a token's digits takes only valid tokens");
    std::string text;
    append_rounded_fixed(text, *rounded, width);
    check(text == fixed_format(*read, width, decimals), "the rounding on a token's digits writes the fixed format");
    if (decimals > max_general_decimals)
        return;
    const RoundedToken trimmed = without_trailing_zeros(*rounded);
    text.assign(max_rounded_text_length, '\0');
    text.resize(static_cast<std::size_t>(write_rounded_text(text.data(), trimmed) - text.data()));
    const std::string fixed = fixed_format(*read, 0, decimals);
    check(text == general_format(*parse_number_token(fixed.substr(fixed.find_first_not_of(' ')))),
          "the rounding on a token's digits, trailing zeros dropped, writes the general format");
}

// A token of 1..15 significant digits with leading zeros, trailing zeros,
// a point anywhere and perhaps an exponent, and the text it must come back as.
void check_short_token(FuzzedDataProvider& provider)
{
    const bool negative = provider.ConsumeBool();
    std::string significant = std::to_string(provider.ConsumeIntegralInRange<std::uint64_t>(0, 999999999999999));
    const int leading_zeros = provider.ConsumeIntegralInRange<int>(0, 4);
    const int trailing_zeros = provider.ConsumeIntegralInRange<int>(0, 4);
    std::string digits = std::string(static_cast<std::size_t>(leading_zeros), '0') + significant +
                         std::string(static_cast<std::size_t>(trailing_zeros), '0');
    const auto point = provider.ConsumeIntegralInRange<std::size_t>(0, digits.size());
    const bool with_point = provider.ConsumeBool() || point != digits.size();
    const int written_exponent = provider.ConsumeBool() ? provider.ConsumeIntegralInRange<int>(-330, 330) : 0;
    std::string token = negative ? "-" : (provider.ConsumeBool() ? "+" : "");
    token += digits.substr(0, point);
    if (with_point)
        token += '.';
    token += digits.substr(point);
    if (written_exponent != 0)
        token += "E" + std::to_string(written_exponent);

    // value = significant * 10^power, significant without trailing zeros
    long power = static_cast<long>(leading_zeros + significant.size() + trailing_zeros) - static_cast<long>(point);
    power = -power + trailing_zeros + written_exponent;
    while (significant.size() > 1 && significant.back() == '0') {
        significant.pop_back();
        ++power;
    }
    std::string expected = negative ? "-" : "";
    if (significant == "0") {
        expected += "0";
    } else {
        const long e = power + static_cast<long>(significant.size()) - 1;  // decimal exponent of the first digit
        if (e < -307 || e > 307)
            return;  // beyond the normal doubles, where 15 digits need not survive
        if (e >= -5 && e <= 14) {
            if (e < 0) {
                expected += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + significant;
            } else if (static_cast<long>(significant.size()) <= e + 1) {
                expected += significant + std::string(static_cast<std::size_t>(e + 1) - significant.size(), '0');
            } else {
                expected += significant.substr(0, static_cast<std::size_t>(e + 1)) + "." +
                            significant.substr(static_cast<std::size_t>(e + 1));
            }
        } else {
            expected += significant.substr(0, 1);
            if (significant.size() > 1)
                expected += "." + significant.substr(1);
            expected += "E" + std::to_string(e);
        }
    }
    const auto read = parse_number_token(token);
    check(read.has_value(), "a generated token is valid");
    if (general_format(*read) != expected) {
        std::fprintf(stderr, "token %s: general format %s, expected %s\n", token.c_str(), general_format(*read).c_str(),
                     expected.c_str());
        fail("a token of at most 15 significant digits comes back with its digits");
    }
    check_token_rounding(token, provider.ConsumeIntegralInRange<int>(0, 14),
                         provider.ConsumeIntegralInRange<int>(0, max_rounded_token_decimals));
}

void check_fixed(double value, int width, int decimals)
{
    const std::string text = fixed_format(value, width, decimals);
    check(text.size() >= static_cast<std::size_t>(std::max(width, 0)), "the fixed format fills its field");
    const std::size_t first = text.find_first_not_of(' ');
    check(first != std::string::npos, "the fixed format writes more than spaces");
    const std::string body = text.substr(first);
    if (std::isinf(value) || std::isnan(value)) {
        check(body == (std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf"), "the fixed format of +Inf, -Inf, Nan");
        check(first == 0 || text.size() == static_cast<std::size_t>(width), "spaces only pad the field");
        return;
    }
    check(text == oracle::right_aligned(oracle::fixed(value, decimals), width),
          "the fixed format gives the digits of exact decimal arithmetic");
    const auto read = parse_number_token(body);
    check(read.has_value(), "the fixed format writes a valid number token");
    check(std::signbit(*read) == std::signbit(value), "the fixed format keeps the sign, of zero too");
    const int kept = std::clamp(decimals, 0, 15);
    if (body.find('E') != std::string::npos) {
        // " 1.23456789012345E+036", or "-" in place of the space
        const std::string unsigned_body = body[0] == '-' ? body.substr(1) : body;
        check(unsigned_body.size() >= 21 && is_digit(unsigned_body[0]) && unsigned_body[1] == '.' &&
                  std::all_of(unsigned_body.begin() + 2, unsigned_body.begin() + 16, is_digit) &&
                  unsigned_body.compare(16, 2, "E+") == 0 &&
                  std::all_of(unsigned_body.begin() + 18, unsigned_body.end(), is_digit),
              "the exponent form has 15 digits and an exponent of at least three digits");
        check(body[0] == '-' || first >= 1, "a positive exponent form starts with a space");
        check(first <= 1 || text.size() == static_cast<std::size_t>(width), "spaces only pad the field");
        check(std::fabs(value) >= 9.999999999999995e35, "only magnitudes from 10^36 take the exponent form");
        check(std::fabs(value) > largest_readable ? std::isinf(*read)
                                                   : std::fabs(*read - value) <= std::fabs(value) * 6e-15,
              "the exponent form keeps 15 significant digits");
        return;
    }
    check(first == 0 || text.size() == static_cast<std::size_t>(width), "spaces only pad the field");
    const std::size_t point = body.find('.');
    if (kept == 0) {
        check(point == std::string::npos, "no decimals, no point");
    } else {
        check(point != std::string::npos && body.size() - point - 1 == static_cast<std::size_t>(kept),
              "exactly the asked decimals");
        check(std::all_of(body.begin() + static_cast<long>(point) + 1, body.end(), is_digit), "decimals are digits");
    }
    const double half_unit = 0.5 * std::pow(10.0, -kept);
    check(std::fabs(*read - value) <= half_unit * (1 + 1e-9) + std::fabs(value) * 6e-15,
          "the fixed format lies within half a unit of its last decimal");
}

void check_integers(std::int64_t value, int width)
{
    const std::string plain = std::to_string(value);
    check(integer_format(value, width) == std::string(static_cast<std::size_t>(std::max<long>(0, width - static_cast<long>(plain.size()))), ' ') + plain,
          "the integer format is the plain digits right-aligned");
    const std::string general = general_format(value);
    if (value > -1000000000000000 && value < 1000000000000000) {
        check(general == plain, "the general format of an integer below 10^15 is its digits");
    } else {
        const auto read = parse_number_token(general);
        check(read.has_value(), "the general format of an integer is a valid token");
        check(std::fabs(*read - static_cast<double>(value)) <= std::fabs(static_cast<double>(value)) * 6e-15,
              "the general format of an integer keeps 15 significant digits");
    }
}

}  // namespace

// The input: 8 bytes of a double (as stored), a byte for the width, a byte for
// the decimals, then the choices for tokens of at most 15 significant digits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t head[10] = {};
    std::memcpy(head, data, std::min(size, sizeof head));
    double value = 0;
    std::memcpy(&value, head, sizeof value);
    std::uint64_t bits = 0;
    std::memcpy(&bits, head, sizeof bits);
    const int width = head[8] % 42 - 1;
    const int decimals = head[9] % 20 - 1;
    for (const double x : {value, -value}) {
        check_general(x);
        check_fixed(x, width, decimals);
    }
    check_integers(static_cast<std::int64_t>(bits), width);
    check_integers(static_cast<std::int32_t>(bits), width);
    if (size > sizeof head) {
        FuzzedDataProvider provider(data + sizeof head, size - sizeof head);
        while (provider.remaining_bytes() > 0)
            check_short_token(provider);
    }
    if (size > 0 && size <= 40) {
        const std::string token(reinterpret_cast<const char*>(data), size);
        check_token_rounding(token, width, std::clamp(decimals, 0, max_rounded_token_decimals));
    }
    return 0;
}
