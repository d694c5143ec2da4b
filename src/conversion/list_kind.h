// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of list, one entry each: its word on the converter's command line,
// whether a count line goes in front of its rows, and its conversion in the
// pass engine. The streaming engine takes the kind itself and makes the same
// bytes.

#include "pane_text.h"
#include "scratch_folder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

enum class ListKind { mapcad, clipboard, numbered_text, spreadsheet };

struct ListKindEntry {
    ListKind kind;
    std::string_view command_word;
    bool counted;
    void (*convert_in_passes)(const PaneText& source, PaneText& result, ScratchFolder& folder);
};

extern const std::array<ListKindEntry, 4> list_kinds;

const ListKindEntry& entry_of(ListKind kind);
std::optional<ListKind> list_kind_named(std::string_view command_word);

inline bool is_counted(ListKind kind)
{
    return entry_of(kind).counted;
}

// The count line of a counted list and each row's number are right-aligned
// in this many characters.
inline constexpr int count_width = 8;

std::string count_line(std::uint64_t vertices);

// What a counted list's count line takes before the count is known: spaces
// as wide as a count below 10^8, and the line end.
std::string count_line_room();

}  // namespace kelmora
