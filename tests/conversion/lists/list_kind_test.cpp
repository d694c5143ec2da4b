// SPDX-License-Identifier: GPL-3.0-or-later
// The table of list kinds: each word names its own kind, and the room that a
// file keeps for the count line fits every count the rows can number.

#include "conversion/lists/list_kind.h"

#include <gtest/gtest.h>

namespace kelmora {
namespace {

TEST(ListKinds, EachCommandWordNamesItsEntry)
{
    for (std::size_t i = 0; i < list_kinds.size(); ++i) {
        const ListDescription& entry = list_kinds[i];
        EXPECT_EQ(static_cast<std::size_t>(entry.kind), i);
        EXPECT_EQ(list_kind_named(entry.command_word), entry.kind);
    }
    EXPECT_EQ(list_kind_named("AKT"), std::nullopt);
    EXPECT_EQ(list_kind_named(""), std::nullopt);
    EXPECT_TRUE(is_counted(ListKind::numbered_text));
    EXPECT_FALSE(is_counted(ListKind::clipboard));
}

TEST(ListKinds, CountLineFillsItsRoomUpToEightDigits)
{
    EXPECT_EQ(count_line_room(), "        \r\n");
    EXPECT_EQ(count_line(0), "       0\r\n");
    EXPECT_EQ(count_line(12), "      12\r\n");
    EXPECT_EQ(count_line(99'999'999).size(), count_line_room().size());
    EXPECT_EQ(count_line(100'000'000), "100000000\r\n");
}

}  // namespace
}  // namespace kelmora
