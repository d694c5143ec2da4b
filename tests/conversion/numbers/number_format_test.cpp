// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_token.h"
#include "exact_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace kelmora {
namespace {

// Checks how doubles and 64-bit integers are turned into text, in the general form, the fixed form
// with a width and decimals, and the plain integer form. Tables hold worked examples and limits;
// the random tests compare with an oracle that works in exact decimal arithmetic, and some texts
// are read back with parse_number_token(). The random generators have fixed seeds, so a failing
// value turns up again in the next run. General and fixed form both stop at fifteen significant
// digits, and many cases sit right at that limit.
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(GeneralFormat, WritesTheWorkedExamples)
{
    const struct {
        const char* token;
        const char* text;
    } read_back[] = {
        {"2252858.7749", "2252858.7749"}, {"580841.6513", "580841.6513"}, {"0.0000", "0"},
        {"-0.0000", "-0"},                {"-12.50", "-12.5"},            {"0.00001", "0.00001"},
        {"0.0000012", "1.2E-6"},          {"1E15", "1E15"},               {"1.5E20", "1.5E20"},
    };
    for (const auto& [token, text] : read_back) {
        SCOPED_TRACE(token);
        EXPECT_EQ(text, general_format(*parse_number_token(token)));
    }
    // 2^60 is 1152921504606846976. Cut to fifteen digits it is the same text whether it arrives as
    // a double or as an integer.
    EXPECT_EQ("1.15292150460685E18", general_format(0x1p60));
    EXPECT_EQ("1.15292150460685E18", general_format(std::int64_t{1} << 60));
}

TEST(GeneralFormat, ChoosesPositionalOrExponentForm)
{
    // Both edges of the positional form are here. 999999999999999 still has all fifteen digits
    // written out, while 9999999999999999.0 is stored as 10^16 and becomes 1E16. At the small end
    // 0.00001234 stays positional and 0.000009999 turns into 9.999E-6.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100000000000000.0, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
        {0.0001, "0.0001"},
        {0.00001234, "0.00001234"},
        {0.000009999, "9.999E-6"},
        {1e-300, "1E-300"},
        {-2.5e-10, "-2.5E-10"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {0x0.0000000000001p-1022, "4.94065645841247E-324"},
        {12.9996, "12.9996"},
        {13.0, "13"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {infinity, "+Inf"},
        {-infinity, "-Inf"},
        {std::nan(""), "Nan"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, general_format(value));
    }
}

TEST(GeneralFormat, WritesIntegersExactly)
{
    EXPECT_EQ("0", general_format(std::int64_t{0}));
    EXPECT_EQ("2147483647", general_format(std::int64_t{2147483647}));
    EXPECT_EQ("-2147483648", general_format(std::int64_t{-2147483648LL}));
    EXPECT_EQ("999999999999999", general_format(std::int64_t{999999999999999}));
    // Integers change form at the same point as doubles: 10^15 is the first to get an exponent.
    // The sixteen nines below it no longer fit fifteen digits and round up to 1E16.
    EXPECT_EQ("1E15", general_format(std::int64_t{1000000000000000}));
    EXPECT_EQ("1E16", general_format(std::int64_t{9999999999999999}));
    EXPECT_EQ("-9.22337203685478E18", general_format(std::numeric_limits<std::int64_t>::min()));
}

// The nudge: below 1 every sixteen-digit decimal half rounds up, although
// each of these doubles lies a little below the half.
TEST(GeneralFormat, NudgesTheFractionBeforeRounding)
{
    // Rounding the stored value as it is would give ...345, because it lies just below the half;
    // the nudge lifts it to ...346.
    EXPECT_EQ("0.123456789012346", general_format(0.1234567890123455));
    EXPECT_EQ("0.987654321098766", general_format(0.9876543210987655));
    EXPECT_EQ("0.333333333333334", general_format(0.3333333333333335));
    EXPECT_EQ("0.777777777777778", general_format(0.7777777777777775));
}

TEST(GeneralFormat, ReadsBackTokensOfFifteenDigits)
{
    std::mt19937_64 random(15);
    // Up to fifteen significant digits survive the way into a double and back, so the token itself
    // can serve as the expected text.
    std::uniform_int_distribution<std::uint64_t> digits(1, 999999999999999ULL);
    std::uniform_int_distribution<int> point(0, 15);
    for (int i = 0; i < 100000; ++i) {
        std::string text = std::to_string(digits(random));
        // The remainder lets the point fall anywhere from before the first digit to after the last
        // one: three digits give positions 0 to 3, and 0 needs a leading "0." to make a token.
        const auto position = static_cast<std::size_t>(point(random)) % (text.size() + 1);
        std::string token = position == 0 ? "0." + text : text.substr(0, position) + "." + text.substr(position);
        // the expected text: trailing zeros of the fraction and a bare point dropped
        std::string expected = token;
        // The token contains a point, so the search stops there at the latest and zeros of the
        // whole part are kept: "12.500" becomes "12.5", and "1200." stays whole until the point is
        // removed below.
        expected.erase(expected.find_last_not_of('0') + 1);
        if (expected.back() == '.')
            expected.pop_back();
        if (expected.size() > 2 && expected.starts_with("0.000000"))
            continue;  // written in exponent form
        SCOPED_TRACE(token);
        ASSERT_EQ(expected, general_format(*parse_number_token(token)));
    }
}

using oracle::exact_decimal;

TEST(GeneralFormat, AgreesWithExactDecimalArithmeticOnRandomValues)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-200, 200);
    std::uniform_real_distribution<double> coordinate(0.0, 3000000.0);
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds take values of the size of coordinates, even rounds spread over some 400
        // powers of ten.
        double value = i % 2 ? coordinate(random) : mantissa(random) * std::pow(10.0, exponent(random));
        // With i % 40 being 0, 10, 20 or 30 the exponent runs from -1030 to -1060. A mantissa
        // below 10 keeps the value under 2^-1022, where subnormals begin, and well above the
        // smallest of them, so it does not become zero.
        if (i % 10 == 0)
            value = std::ldexp(mantissa(random), -1030 - i % 40);  // subnormal: the nudge lies below every double
        SCOPED_TRACE(exact_decimal(value).substr(0, 60));
        ASSERT_EQ(oracle::general(value), general_format(value));
    }
}

TEST(FixedFormat, WritesTheWorkedExamples)
{
    // Halves that a double holds exactly round away from zero: 0.0625 gives 0.063, 2.5 gives 3 and
    // -2.5 gives -3. The minus sign stays even when all digits left are zero, as in -0.000. The
    // width only pads: the 13 characters of -12345678.123 are kept in a field of 12.
    const struct {
        double value;
        int width;
        int decimals;
        const char* text;
    } cases[] = {
        {2252858.7749, 12, 3, " 2252858.775"},
        {580841.6513, 12, 3, "  580841.651"},
        {0.0, 8, 3, "   0.000"},
        {0.0625, 12, 3, "       0.063"},
        {-0.0001, 12, 3, "      -0.000"},
        {-12345678.1234, 12, 3, "-12345678.123"},
        {5.0, 8, 0, "       5"},
        {2.5, 8, 0, "       3"},
        {-2.5, 8, 0, "      -3"},
        {0.3, 8, 0, "       0"},
        {-0.0, 12, 3, "      -0.000"},
        {-0.0005, 12, 3, "      -0.001"},
        {2252858.0625, 12, 3, " 2252858.063"},
        {0.1235, 12, 3, "       0.124"},
        {580841.0005, 12, 3, "  580841.000"},
        {580841.0015, 12, 3, "  580841.002"},
        {2254310.5035, 12, 3, " 2254310.504"},
        {580338.0045, 12, 3, "  580338.005"},
        {580929.1899, 12, 3, "  580929.190"},
        {12.9996, 12, 3, "      13.000"},
        {-12.5, 12, 3, "     -12.500"},
        {12.3456, 8, 3, "  12.346"},
        {-3.25, 8, 3, "  -3.250"},
        {0.9999, 8, 3, "   1.000"},
        {8.0, 8, 0, "       8"},
        {123.456, 0, 2, "123.46"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, fixed_format(c.value, c.width, c.decimals));
    }
}

TEST(FixedFormat, KeepsAtMostFifteenSignificantDigits)
{
    // With k digits before the point and d decimals, digits beyond the fifteenth are filled with
    // zeros. For 123456789012.3456 and 5 decimals, 12 + 5 is 17, so it is rounded to .346 and
    // written as .34600. From 1e36 on the exponent form takes over and ignores the decimals asked
    // for.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {123456789012.3456, 5, "123456789012.34600"},  // k + d > 15: rounded at 3 decimals
        {123456789012345.6, 3, "123456789012346.000"},
        {1234567890123456789.0, 2, "1234567890123460000.00"},
        {9999999999999999.0, 0, "10000000000000000"},
        {0.123456789012345678, 20, "0.123456789012346"},  // more than 15 decimals asked: 15
        {1e35, 2, "100000000000000000000000000000000000.00"},
        {1e36, 3, " 1.00000000000000E+036"},
        {-1.5e40, 2, "-1.50000000000000E+040"},
        {1.7976931348623157e308, 3, " 1.79769313486232E+308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // With a width of 0 there is no padding, so the blank before 1.00000000000000E+036 belongs
        // to the form itself: it stands where a negative number has its minus.
        EXPECT_EQ(c.text, fixed_format(c.value, 0, c.decimals));
    }
}

TEST(FixedFormat, WritesInfinitiesAndNotANumber)
{
    // These words are padded to the width like numbers, and positive infinity carries its sign.
    EXPECT_EQ("    +Inf", fixed_format(infinity, 8, 3));
    EXPECT_EQ("    -Inf", fixed_format(-infinity, 8, 3));
    EXPECT_EQ("     Nan", fixed_format(std::nan(""), 8, 3));
}

TEST(FixedFormat, AgreesWithExactDecimalArithmeticOnRandomValues)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-3000000.0, 3000000.0);
    std::uniform_int_distribution<int> decimals(0, 6);
    std::uniform_int_distribution<int> wide_exponent(-10, 60);
    // The three adjustments below are independent and can meet in one value: round 105 is rounded
    // to four decimals, divided by a million and then scaled by a power of ten.
    for (int i = 0; i < 50000; ++i) {
        double value = coordinate(random);
        if (i % 3 == 0)
            value = std::round(value * 10000.0) / 10000.0;  // values as AutoCAD lists them
        if (i % 7 == 0)
            value /= 1e6;
        if (i % 5 == 0)
            value *= std::pow(10.0, wide_exponent(random));  // more than 15 digits, exponent form
        const int d = decimals(random);
        SCOPED_TRACE(exact_decimal(value).substr(0, 40));
        ASSERT_EQ(oracle::fixed(value, d), fixed_format(value, 0, d));
    }
}

// Values just below a power of ten from 10^15 on, whose first fifteen digits
// are all 9: an estimate of their digit count from a logarithm is one too
// high, which once made them round to the power of ten itself.
TEST(NumberFormats, WriteValuesJustBelowPowersOfTenExactly)
{
    const struct {
        const char* token;
        const char* general;
        const char* fixed;
    } reported[] = {
        {"9999999999999990.12", "9.99999999999999E15", "9999999999999990.000"},
        {"99999999999999901200000", "9.99999999999999E22", "99999999999999900000000.000"},
        {"999999999999999012000000000000000000", "9.99999999999999E35", "999999999999999000000000000000000000.000"},
    };
    for (const auto& [token, general, fixed] : reported) {
        SCOPED_TRACE(token);
        const double value = *parse_number_token(token);
        EXPECT_EQ(general, general_format(value));
        EXPECT_EQ(fixed, fixed_format(value, 12, 3));
        EXPECT_EQ(std::string("-") + general, general_format(-value));
        // The texts are longer than the width of 12, so no padding comes in and a minus in front
        // is the only difference.
        EXPECT_EQ(std::string("-") + fixed, fixed_format(-value, 12, 3));
    }

    const struct {
        int width;
        int decimals;
    } conversion_fields[] = {{12, 3}, {8, 3}, {8, 0}};
    for (int power = 15; power <= 308; ++power) {
        const double next_power = *parse_number_token("1E" + std::to_string(power + 1));
        // Four values just under 10^(power + 1). After fifteen nines come the digits 012, then
        // 4999, just short of the half, then 5, the half itself; the last is the nearest double
        // below the power. Together they lie on both sides of the point where rounding has to
        // carry into the next power.
        const double family[] = {
            *parse_number_token("999999999999999012E" + std::to_string(power - 17)),
            *parse_number_token("9999999999999994999E" + std::to_string(power - 18)),
            *parse_number_token("9999999999999995E" + std::to_string(power - 15)),
            std::nextafter(next_power, 0.0),
        };
        for (const double magnitude : family) {
            if (!std::isfinite(next_power))
                continue;  // no double lies just below 10^309
            for (const double value : {magnitude, -magnitude}) {
                SCOPED_TRACE(exact_decimal(value).substr(0, 40) + " at 10^" + std::to_string(power));
                const std::string general = general_format(value);
                ASSERT_EQ(oracle::general(value), general);
                // Reading the text back and writing it again must not shift it: fifteen digits are
                // stable after the first rounding.
                ASSERT_EQ(general, general_format(*parse_number_token(general)));
                for (const auto& field : conversion_fields) {
                    const std::string fixed = oracle::fixed(value, field.decimals);
                    // The oracle's text has no padding, so the width is applied here before
                    // comparing.
                    ASSERT_EQ(oracle::right_aligned(fixed, field.width),
                              fixed_format(value, field.width, field.decimals));
                }
            }
        }
    }
}

TEST(IntegerFormat, RightAlignsWithoutCutting)
{
    EXPECT_EQ("       1", integer_format(1, 8));
    EXPECT_EQ("      -8", integer_format(-8, 8));
    EXPECT_EQ("123456789", integer_format(123456789, 8));
    EXPECT_EQ("-2147483648", integer_format(-2147483648LL, 8));
    EXPECT_EQ("0", integer_format(0, 0));
    // Row numbers and counts of up to eight digits are written as one word.
    for (const std::int64_t value : {0LL, 1LL, 9LL, 10LL, 12345678LL, 99999999LL, 100000000LL, -1LL}) {
        // Widths on both sides of eight, together with values of eight and nine digits, cover a
        // number that is shorter than its field, fills it or runs over.
        for (const int width : {7, 8, 9, 12}) {
            SCOPED_TRACE(std::to_string(value) + " in " + std::to_string(width));
            EXPECT_EQ(oracle::right_aligned(std::to_string(value), width),
                      integer_format(value, width));
        }
    }
    // The loop above relies on this helper for its expected texts, so its padding and its refusal
    // to cut are checked against plain literals.
    EXPECT_EQ("   abc", oracle::right_aligned("abc", 6));
    EXPECT_EQ("abcdef", oracle::right_aligned("abcdef", 3));
}

}  // namespace
}  // namespace kelmora
