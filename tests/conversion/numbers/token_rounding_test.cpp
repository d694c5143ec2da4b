// SPDX-License-Identifier: GPL-3.0-or-later
// The rounding of a token on its digits against the routines it stands for:
// the token read into a double and written in the fixed format, and that text
// read back and written in the general format. Every case class: powers of
// ten, values on either side of each rounding boundary, carries, signs and
// zeros, the longest tokens the fast path takes and the first it leaves, and
// random tokens.

#include "conversion/numbers/decimal_digits.h"
#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_token.h"
#include "conversion/numbers/token_rounding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelmora {
namespace {

constexpr int column_width = 12;

std::string rounded_fixed(const RoundedToken& value, int width)
{
    std::string text;
    append_rounded_fixed(text, value, width);
    return text;
}

std::string rounded_general(const RoundedToken& value)
{
    std::string text(max_rounded_text_length, '\0');
    const RoundedToken trimmed = without_trailing_zeros(value);
    text.resize(static_cast<std::size_t>(write_rounded_text(text.data(), trimmed) - text.data()));
    EXPECT_EQ(text.size(), rounded_text_length(trimmed));
    return text;
}

// Whether the fast path took the token; where it did, its texts must be the
// routines' texts.
bool check_agrees(const std::string& token, int decimals)
{
    SCOPED_TRACE("token \"" + token + "\", " + std::to_string(decimals) + " decimals");
    const auto rounded = round_token(token, decimals);
    if (!rounded)
        return false;
    const auto value = parse_number_token(token);
    EXPECT_TRUE(value.has_value());
    if (!value)
        return true;
    for (const int width : {0, column_width}) {
        EXPECT_EQ(rounded_fixed(*rounded, width), fixed_format(*value, width, decimals));
    }
    if (decimals <= max_general_decimals) {
        const std::string fixed = fixed_format(*value, 0, decimals);
        EXPECT_EQ(rounded_general(*rounded), general_format(*parse_number_token(fixed)));
    }
    return true;
}

std::vector<std::string> signed_forms(const std::string& magnitude)
{
    return {magnitude, "-" + magnitude};
}

TEST(TokenRounding, PowersOfTenAgree)
{
    for (int decimals = 0; decimals <= max_rounded_token_decimals; ++decimals) {
        for (int exponent = -18; exponent <= 16; ++exponent) {
            std::string magnitude = exponent >= 0 ? "1" : "0.";
            magnitude.append(static_cast<std::size_t>(exponent >= 0 ? exponent : -exponent - 1), '0');
            if (exponent < 0)
                magnitude += '1';
            for (const std::string& token : signed_forms(magnitude))
                check_agrees(token, decimals);
        }
    }
}

// Around (k + 1/2) * 10^-d: below, on and above the half, with carries into
// the integer part and across a power of ten. On the half itself the double's
// side decides, so the fast path leaves it to the routines.
TEST(TokenRounding, ValuesAroundEachRoundingBoundaryAgree)
{
    const char* integers[] = {"", "0", "7", "99", "580338", "2254310", "999999999", "123456789012"};
    const char* kept[] = {"", "0", "4", "9", "000", "499", "500", "999", "99999"};
    const char* tails[] = {"4", "49999", "4999999", "5", "50", "50000", "5000001", "51", "6", "9999"};
    for (int decimals = 0; decimals <= 5; ++decimals) {
        for (const char* integer : integers) {
            for (const char* digits : kept) {
                std::string fraction(digits);
                if (fraction.size() != static_cast<std::size_t>(decimals))
                    continue;
                for (const char* tail : tails) {
                    const std::string magnitude = std::string(integer) + "." + fraction + tail;
                    for (const std::string& token : signed_forms(magnitude)) {
                        const bool taken = check_agrees(token, decimals);
                        const bool on_the_half = std::string(tail).find_first_not_of('0', 1) == std::string::npos
                                                 && tail[0] == '5';
                        if (on_the_half) {
                            EXPECT_FALSE(taken) << token;
                        }
                    }
                }
            }
        }
    }
}

TEST(TokenRounding, SignsAndZerosAgree)
{
    const char* tokens[] = {"0", "-0", "0.", "-0.", ".0", "-.0", "0.0000", "-0.0000", "-0.0004", "-0.0005001",
                            "0.0004999", "000123.4500", "-000.000", ".5", "-.9996", "5.", "-5."};
    for (int decimals = 0; decimals <= max_rounded_token_decimals; ++decimals) {
        for (const char* token : tokens) {
            const bool taken = check_agrees(token, decimals);
            if (decimals == 3) {
                EXPECT_TRUE(taken) << token;
            }
        }
    }
}

// The fast path takes 15 significant digits and an integer part of 15 - d
// digits; one more of either, another grammar or a malformed token goes to
// the routines.
TEST(TokenRounding, TakesTheLongestTokensAndLeavesTheRest)
{
    struct Case {
        const char* token;
        int decimals;
        bool taken;
    };
    const Case cases[] = {
        {"123456789012.345", 3, true},       {"-999999999999.999", 3, true},  {"999999999999.9996", 3, false},
        {"1234567890123.4", 3, false},       {"123456789012.3456", 3, false}, {"0.000123456789012345", 3, true},
        {"0.0001234567890123456", 3, false}, {"999999999999999", 0, true},    {"1000000000000000", 0, false},
        {"0.123456789012345", 15, true},     {"1.5", 15, false},              {"1234567890.12300000000", 3, true},
        {"+1.5", 3, false},                  {"1E3", 3, false},               {"1e-3", 3, false},
        {"-", 3, false},                     {".", 3, false},                 {"", 3, false},
        {"1.2.3", 3, false},                 {"5-3", 3, false},               {"--5", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(check_agrees(c.token, c.decimals), c.taken);
    }
}

TEST(TokenRounding, RandomTokensAgree)
{
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(0, 15);
    std::uniform_int_distribution<int> decimals_of(0, max_rounded_token_decimals);
    for (int i = 0; i < 200000; ++i) {
        std::string token = random() % 2 ? "-" : "";
        const int integer_digits = length(random);
        for (int d = 0; d < integer_digits; ++d)
            token += static_cast<char>('0' + digit(random));
        token += '.';
        const int fraction_digits = length(random);
        for (int d = 0; d < fraction_digits; ++d)
            token += static_cast<char>('0' + digit(random));
        const int decimals = i % 2 == 0 ? 3 : decimals_of(random);
        check_agrees(token, decimals);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(DecimalDigits, CountsTheDigitsAtEveryPowerOfTen)
{
    EXPECT_EQ(detail::digit_count(0), 1);
    std::uint64_t power = 1;
    for (int digits = 1; digits <= 20; ++digits) {
        EXPECT_EQ(detail::digit_count(power), digits) << power;
        if (power > 1) {
            EXPECT_EQ(detail::digit_count(power - 1), digits - 1) << power - 1;
        }
        if (digits < 20)
            power *= 10;
    }
    EXPECT_EQ(detail::digit_count(UINT64_MAX), 20);
}

}  // namespace
}  // namespace kelmora
