// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/number_token.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace kelmora {
namespace {

// Doubles are compared bit for bit, so that -0.0 and 0.0 differ.
::testing::AssertionResult same_bits(double expected, double actual)
{
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual))
        return ::testing::AssertionSuccess();
    char text[128];
    // %a prints a double's significand in hexadecimal without rounding, so two values one unit in
    // the last place apart still show as different texts.
    std::snprintf(text, sizeof text, "expected %a, got %a", expected, actual);
    return ::testing::AssertionFailure() << text;
}

struct TokenCase {
    const char* token;
    double value;
};

TEST(NumberToken, ReadsTheTokenGrammar)
{
    // Out-of-range magnitudes are values here, not errors: 1E400 becomes infinity and -1E-400
    // becomes -0.0 with its sign kept. 0E999999999999 must stay zero however large its exponent.
    const TokenCase cases[] = {
        {"2252858.7749", 2252858.7749},
        {"580841.6513", 580841.6513},
        {"0.0000", 0.0},
        {"-0.0000", -0.0},
        {"-0", -0.0},
        {"-12.50", -12.5},
        {"+5", 5.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1E3", 1000.0},
        {"1e+3", 1000.0},
        {"25e-1", 2.5},
        {"007", 7.0},
        {"0.00001", 0.00001},
        {"1.7976931348623157E308", 0x1.fffffffffffffp+1023},
        {"1E400", std::numeric_limits<double>::infinity()},
        {"-1E400", -std::numeric_limits<double>::infinity()},
        {"1E-400", 0.0},
        {"-1E-400", -0.0},
        {"4.9406564584124654E-324", 0x0.0000000000001p-1022},
        {"2.2250738585072014E-308", 0x1p-1022},
        {"0E999999999999", 0.0},
    };
    for (const auto& [token, value] : cases) {
        SCOPED_TRACE(token);
        const auto parsed = parse_number_token(token);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_TRUE(same_bits(value, *parsed));
    }
}

TEST(NumberToken, RejectsMalformedTokens)
{
    // strtod would accept "0x10", "inf" and "nan" whole and the leading part of "1.5x" or "1.2.3".
    // The token grammar refuses them all.
    for (const char* token : {"", "-", "+", ".", "-.", "1.2.3", "5-3", "1e", "1e+", "E5", "2252858,7749", "1.5x",
                              "0x10", "X=1", "--1", "1 2", "inf", "nan"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(parse_number_token(token).has_value());
    }
}

// Tokens whose value, rounded first to a 64-bit significand and then to a
// double, is not the double nearest to the token: the first rounding lands
// exactly on the half-way point between two doubles and the tie goes to even.
TEST(NumberToken, RoundsTwiceThroughA64BitSignificand)
{
    // The last case by hand: the token lies a hair above 1 + 2^-53, the middle between 1.0 and the
    // next double. A 64-bit significand near 1 has steps of 2^-63, so the first rounding drops the
    // excess and lands on that middle. The tie then goes to the even neighbour, 1.0, while a
    // single rounding gives 1 + 2^-52.
    const struct {
        const char* token;
        double twice_rounded;
        double nearest;
    } cases[] = {
        {"1.000741786989261084", 0x1.00309d1edc068p+0, 0x1.00309d1edc069p+0},
        {"581408.0297404388548", 0x1.1be400f3a2388p+19, 0x1.1be400f3a2389p+19},
        {"2253658.073885290185", 0x1.131ad097512bcp+21, 0x1.131ad097512bdp+21},
        {"0.1000685957231972692", 0x1.99e1871fcdf00p-4, 0x1.99e1871fcdf01p-4},
        {"1.000000000000000111022302462515655", 1.0, 0x1.0000000000001p+0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        // Checks the table itself: if strtod's single rounding did not give the other neighbour,
        // the case would no longer tell the two ways of rounding apart.
        EXPECT_TRUE(same_bits(c.nearest, std::strtod(c.token, nullptr)));
        EXPECT_TRUE(same_bits(c.twice_rounded, *parse_number_token(c.token)));
        EXPECT_TRUE(same_bits(c.twice_rounded, *detail::parse_number_token_exact(c.token)));
    }
}

std::string random_token(std::mt19937_64& random)
{
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 24);
    // With this range the tokens pass both ends of a double, about 1.8E308 and 4.9E-324, so some
    // overflow to infinity and some underflow to zero.
    std::uniform_int_distribution<int> exponent(-340, 320);
    std::string token = random() % 2 ? "-" : "";
    // The remainder is 0 to 11, so some tokens start at the point, as in "-.25".
    const int integer_digits = length(random) % 12;
    for (int i = 0; i < integer_digits; ++i)
        token += static_cast<char>('0' + digit(random));
    token += '.';
    const int fraction_digits = length(random);
    for (int i = 0; i < fraction_digits; ++i)
        token += static_cast<char>('0' + digit(random));
    if (token.back() == '.' && integer_digits == 0)
        token += '0';
    if (random() % 4 == 0) {
        token += 'E';
        token += std::to_string(exponent(random));
    }
    return token;
}

// strtold rounds to the 80-bit format's 64-bit significand and the cast
// rounds that to a double: an independent oracle where long double has one.
TEST(NumberToken, AgreesWithTwoStepRoundingOnRandomTokens)
{
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double has no 64-bit significand here";
    } else {
        // The fixed seed repeats the same tokens from run to run with the same standard library,
        // so a failing token can be met again.
        std::mt19937_64 random(20261216);
        for (int i = 0; i < 200000; ++i) {
            const std::string token = random_token(random);
            SCOPED_TRACE(token);
            const auto expected = static_cast<double>(std::strtold(token.c_str(), nullptr));
            ASSERT_TRUE(same_bits(expected, *parse_number_token(token)));
            // One token in twenty, 10000 in all, also goes straight to the exact routine, which
            // must agree with the same oracle.
            if (i % 20 == 0) {
                ASSERT_TRUE(same_bits(expected, *detail::parse_number_token_exact(token)));
            }
        }
    }
}

struct IntegerCase {
    const char* token;
    std::int32_t value;
};

TEST(IntegerToken, ReadsDecimalAndPrefixedIntegers)
{
    // Prefixed digits may fill all 32 bits and are taken as two's complement, so $FFFFFFFF is -1.
    // Decimal digits must fit the signed range. The lowest value is written as -2147483647 - 1
    // because the literal 2147483648 does not fit a 32-bit int.
    const IntegerCase cases[] = {
        {"0", 0},
        {"8", 8},
        {"+12", 12},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$FF", 255},
        {"$ff", 255},
        {"x1A", 26},
        {"X1a", 26},
        {"0x10", 16},
        {"0X10", 16},
        {"%101", 5},
        {"&17", 15},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
    };
    for (const auto& [token, value] : cases) {
        SCOPED_TRACE(token);
        const auto parsed = parse_integer_token(token);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(value, *parsed);
    }
}

TEST(IntegerToken, RejectsMalformedAndOutOfRangeIntegers)
{
    // The limits are tested one step outside: 2147483648 and -2147483649 for decimals, and
    // $100000000, which needs a 33rd bit. %102 and &8 hold a digit their base does not have.
    for (const char* token : {"", "-", "$", "0x", "1.0", "1e3", "2147483648", "-2147483649", "$100000000", "%102",
                              "&8", "$G", "12a", " 1"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(parse_integer_token(token).has_value());
    }
}

}  // namespace
}  // namespace kelmora
