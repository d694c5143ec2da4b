// SPDX-License-Identifier: GPL-3.0-or-later
// Regional settings with a decimal comma change nothing.

#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_token.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace kelmora {
namespace {

// Runs number reading and writing under a C library locale whose decimal point is a comma. SetUp()
// keeps the first listed locale that is installed and does use a comma, and skips the test when
// there is none. The locale belongs to the whole process, so TearDown() puts "C" back for the
// tests that follow.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',')
                return;
        }
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(DecimalCommaLocale, NumbersAreReadAndWrittenWithAPoint)
{
    const double value = *parse_number_token("2252858.7749");
    EXPECT_EQ("2252858.7749", general_format(value));
    EXPECT_EQ(" 2252858.775", fixed_format(value, 12, 3));
    EXPECT_EQ(value, *parse_number_token(general_format(value)));
    // The comma stays invalid even where the locale calls for it.
    EXPECT_FALSE(parse_number_token("2252858,7749").has_value());
}

}  // namespace
}  // namespace kelmora
