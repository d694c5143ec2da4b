// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner reads runs of digits eight bytes at a time in tokens of eight
// bytes or more: runs that start, end and cross every place of such a word
// must give the same parts as the digits read one by one.

#include "conversion/numbers/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelmora {
namespace {

std::uint64_t value_of_digits(const std::string& digits)
{
    std::uint64_t value = 0;
    for (const char digit : digits)
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    return value;
}

TEST(NumberText, CutsTheGrammarsParts)
{
    const struct {
        const char* token;
        bool negative;
        bool plain;
        const char* integer_digits;
        const char* fraction_digits;
        long exponent;
    } cases[] = {
        {"2252858.7749", false, true, "2252858", "7749", 0},
        {"-0.0000", true, true, "0", "0000", 0},
        {"+5", false, false, "5", "", 0},
        {"5.", false, true, "5", "", 0},
        {"-.5", true, true, "", "5", 0},
        {"25e-1", false, false, "25", "", -1},
        {"1.5E+300", false, false, "1", "5", 300},
        {"007e-07", false, false, "007", "", -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const auto text = scan_number_text(c.token);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->negative, c.negative);
        EXPECT_EQ(text->plain, c.plain);
        EXPECT_EQ(text->integer_digits, c.integer_digits);
        EXPECT_EQ(text->fraction_digits, c.fraction_digits);
        EXPECT_EQ(text->exponent, c.exponent);
    }
}

TEST(NumberText, RejectsMalformedTokens)
{
    for (const char* token : {"", "-", "+", ".", "-.", "1.2.3", "5-3", "1e", "1e+", "E5", "2252858,7749",
                              "12345678x", "123456789012345678-", "1234567.1234567/", "/2345678"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(scan_number_text(token).has_value());
    }
}

// Every length of integer and fraction digits up to 19 in all, with and
// without a sign, and with a byte that ends the run at every place.
TEST(NumberText, ReadsRunsOfEveryLengthAndPlace)
{
    const std::string digits = "9876543210123456789";
    for (std::size_t integer_length = 0; integer_length <= digits.size(); ++integer_length) {
        for (std::size_t fraction_length = 0; integer_length + fraction_length <= digits.size(); ++fraction_length) {
            const std::string integer = digits.substr(0, integer_length);
            const std::string fraction = digits.substr(integer_length, fraction_length);
            for (const std::string sign : {"", "-"}) {
                const std::string token = sign + integer + "." + fraction;
                SCOPED_TRACE(token);
                const auto text = scan_number_text(token);
                if (integer.empty() && fraction.empty()) {
                    EXPECT_FALSE(text.has_value());
                    continue;
                }
                ASSERT_TRUE(text.has_value());
                EXPECT_EQ(text->integer_digits, integer);
                EXPECT_EQ(text->fraction_digits, fraction);
                EXPECT_EQ(text->integer, value_of_digits(integer));
                EXPECT_EQ(text->mantissa, value_of_digits(integer + fraction));
                EXPECT_FALSE(scan_number_text(token + "x").has_value());
                EXPECT_FALSE(scan_number_text(token + "-").has_value());
            }
        }
    }
}

}  // namespace
}  // namespace kelmora
