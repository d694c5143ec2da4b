// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of list, each described once: its word on the converter's command
// line and its texts in the window, the lines before its rows, whether it is
// counted, its columns and separator, and the passes that make it. Both
// engines lay out rows from this description and take the values through the
// same passes; nothing else asks which kind a list is.

#include "conversion/files/scratch_folder.h"
#include "conversion/numbers/number_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelmora {

enum class ListKind {
#define LIST_KIND(name) name,
#include "conversion/lists/list_kinds.def"
};

inline constexpr std::size_t list_kind_count = 0
#define LIST_KIND(name) +1
#include "conversion/lists/list_kinds.def"
    ;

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

// How a pass writes each value: in the general format, which the next pass
// reads back, or in the fixed format of the list's columns (the rounding).
enum class ValueFormat : std::uint8_t { general, fixed };

// The line that each vertex becomes in a pass, and where it goes. Each pass
// reads the lines of the one before it; the first reads the filtered lines
// "X Y Z". The in-between lines are those the lists have always been made
// through, so that an error leaves the same text in the pane.
enum class PassLine : std::uint8_t {
    swapped_pair,     // "  Y  X" in the pane
    indented_pair,    // "    Y  X" in the pane
    numbered,         // "<n>            Y  X  Z" in the pane, n from 1
    renumbered,       // "  <count>" in the pane, then the numbered lines again
    // The list's columns in the fixed format, after the row's number when
    // the list is counted, into the rounded list "Vsp.txt"; a counted list's
    // count line in front.
    laid_out,
    general_columns,  // the list's columns in the general format, in the pane
};

struct PassStep {
    ValueFormat values;
    PassLine line;
    // Written in front of the rows, each followed by the line end.
    std::span<const std::string_view> lines_in_front = {};
    // The lines in front are deleted from the pane once the list is made.
    bool lines_in_front_deleted_at_end = false;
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
    // The scratch file that the passes go through, besides the rounded list.
    std::string_view scratch_file;
    // The passes after the filter pass, in their order.
    std::span<const PassStep> steps;
};

// One row per kind, at its kind's number.
extern const std::array<ListDescription, list_kind_count> list_kinds;

const ListDescription& description_of(ListKind kind);
std::optional<ListKind> list_kind_named(std::string_view command_word);

inline bool is_counted(ListKind kind)
{
    return description_of(kind).counted;
}

// The steps of every list are general passes, the rounding and at most one
// general pass after it (list_kind.cpp checks each row); the streaming engine
// replays them per value.
//
// The rounded values are written once more in the general format, which
// drops the trailing zeros of their decimals.
constexpr bool written_in_general_format_after_rounding(const ListDescription& list)
{
    return list.steps.back().values == ValueFormat::general;
}

// How many times the passes before the rounding write each value in the
// general format and read it back. A value read from a token of at most
// 15 significant digits comes back unchanged; others may not.
constexpr int general_round_trips_before_rounding(const ListDescription& list)
{
    return static_cast<int>(list.steps.size()) - (written_in_general_format_after_rounding(list) ? 2 : 1);
}

// The command words in the table's order, parted by `separator` and the last
// one by `last_separator`: "akt, txt, csv or clip", "akt|txt|csv|clip".
std::string command_words_listed(std::string_view separator, std::string_view last_separator);

// The count line of a counted list and each row's number are right-aligned
// in this many characters.
inline constexpr int count_width = 8;

// A count line's count or a row's number, right-aligned in count_width
// characters; written at `at`, which has room for max_integer_text_length
// bytes, it returns its end.
inline char* write_count(char* at, std::uint64_t number)
{
    static_assert(count_width <= static_cast<int>(max_integer_text_length));
    return write_integer(at, static_cast<std::int64_t>(number), count_width);
}

void append_count(std::string& out, std::uint64_t number);

std::string count_line(std::uint64_t vertices);

// What a counted list's count line takes before the count is known: spaces
// as wide as a count below 10^8, and the line end.
std::string count_line_room();

// The header lines, each with its line end.
std::string header_text(const ListDescription& list);

}  // namespace kelmora
