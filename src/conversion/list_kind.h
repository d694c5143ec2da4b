// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of list, each described once: its word on the converter's command
// line and its texts in the window, the lines before its rows, whether it is
// counted, its columns and separator, and its conversion in the pass engine.
// Both engines lay out rows from this description; nothing else asks which
// kind a list is.

#include "pane_text.h"
#include "scratch_folder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelmora {

enum class ListKind { mapcad, numbered_text, spreadsheet, clipboard };

// The coordinates of a vertex line, in the order the source gives them.
enum class Coordinate : std::uint8_t { x, y, z };

// A column: one coordinate in the fixed format, `decimals` after the point,
// right-aligned in `width` characters.
struct ListColumn {
    Coordinate shows;
    int width;
    int decimals;
};

// What the window shows of a list: the texts of its buttons, its pane's name
// for a screen reader and its save dialog's filter (UTF-8; empty where the
// list has no such control).
struct ListWindowTexts {
    std::string_view convert_button;
    std::string_view save_button;
    std::string_view pane_name;
    std::string_view file_description;
    std::string_view file_pattern;
    std::string_view default_extension;
};

struct ListDescription {
    ListKind kind;
    std::string_view command_word;  // on kelmora-convert's command line
    std::string_view usage_meaning;  // what kelmora-convert's usage says of it
    // Of the files kelmora-convert writes into a folder, one per polyline;
    // empty for a list that is no file's.
    std::string_view file_extension;
    ListWindowTexts window;
    // The lines before the rows, each followed by the line end.
    std::span<const std::string_view> header_lines;
    // A count line comes first, and each row starts with its number; both
    // right-aligned in count_width characters.
    bool counted;
    // Each column follows it, the first one too.
    std::string_view separator;
    std::span<const ListColumn> columns;
    // The rounded values are written once more in the general format, which
    // drops the trailing zeros of their decimals.
    bool rounded_values_in_general_format;
    // How many times the passes before the rounding write each value in the
    // general format and read it back. A value read from a token of at most
    // 15 significant digits comes back unchanged; others may not.
    int general_format_round_trips;
    void (*convert_in_passes)(const PaneText& source, PaneText& result, ScratchFolder& folder);
};

// One row per kind, at its kind's number.
extern const std::array<ListDescription, 4> list_kinds;

const ListDescription& description_of(ListKind kind);
std::optional<ListKind> list_kind_named(std::string_view command_word);

inline bool is_counted(ListKind kind)
{
    return description_of(kind).counted;
}

// The command words in the table's order, parted by `separator` and the last
// one by `last_separator`: "akt, txt, csv or clip", "akt|txt|csv|clip".
std::string command_words_listed(std::string_view separator, std::string_view last_separator);

// The count line of a counted list and each row's number are right-aligned
// in this many characters.
inline constexpr int count_width = 8;

std::string count_line(std::uint64_t vertices);

// What a counted list's count line takes before the count is known: spaces
// as wide as a count below 10^8, and the line end.
std::string count_line_room();

// The header lines, each with its line end.
std::string header_text(const ListDescription& list);

}  // namespace kelmora
