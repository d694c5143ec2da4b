// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/lists/list_kind.h"

#include "conversion/text/line_ends.h"

#include <algorithm>

namespace kelmora {
namespace {

// Describes four kinds of list as data and checks that data while compiling. A row of list_kinds
// gives a kind's texts, its columns and the ordered steps of its conversion; lookups find the row
// by kind or command word, and small builders make the count and header text. The steps form a
// chain in which a pass reads what the one before wrote. Constexpr predicates walk those chains,
// and a static_assert stops the build if a row breaks the form the streaming engine replays.
constexpr std::string_view mapcad_header[] = {"  ", "  "};

// The MapCad passes keep an empty line for each of its header lines in front
// of their rows.
constexpr std::string_view empty_line_per_mapcad_header_line[] = {"", ""};

// The MapCad and clipboard rows both point here, and is_mapcad_row tests for just this order, Y
// and then X; swapping the columns or adding one fails the build.
constexpr ListColumn mapcad_columns[] = {
    {Coordinate::y, 12, 3},
    {Coordinate::x, 12, 3},
};

// The row number is no column: it comes from the numbered passes, which passes_in_order demands of
// a counted list.
constexpr ListColumn counted_columns[] = {
    {Coordinate::y, 12, 3},
    {Coordinate::x, 12, 3},
    {Coordinate::z, 8, 3},
};

constexpr PassStep mapcad_steps[] = {
    {ValueFormat::general, PassLine::swapped_pair, empty_line_per_mapcad_header_line},
    {ValueFormat::general, PassLine::indented_pair},
    {ValueFormat::fixed, PassLine::laid_out, empty_line_per_mapcad_header_line},
    {ValueFormat::general, PassLine::general_columns, mapcad_header},
};

// The clipboard text has always been the MapCad list with its header lines
// deleted at the end; made the same way, an error leaves the same text in
// the pane and the same scratch files.
constexpr PassStep clipboard_steps[] = {
    {ValueFormat::general, PassLine::swapped_pair, empty_line_per_mapcad_header_line},
    {ValueFormat::general, PassLine::indented_pair},
    {ValueFormat::fixed, PassLine::laid_out, empty_line_per_mapcad_header_line},
    {ValueFormat::general, PassLine::general_columns, mapcad_header, true},
};

constexpr PassStep numbered_text_steps[] = {
    {ValueFormat::general, PassLine::numbered},
    {ValueFormat::fixed, PassLine::laid_out},
};

// One general pass more than the numbered text list has. A value that the general format does not
// hold exactly can shift in a pass, so leaving out the middle step could change a rounded digit.
constexpr PassStep spreadsheet_steps[] = {
    {ValueFormat::general, PassLine::numbered},
    {ValueFormat::general, PassLine::renumbered},
    {ValueFormat::fixed, PassLine::laid_out},
};

}  // namespace

// The clipboard row shares the MapCad scratch file and columns; its steps differ in the flag that
// deletes the header at the end, which is why its header_lines are empty.
constexpr std::array<ListDescription, list_kind_count> list_kinds = {{
    {
        .kind = ListKind::mapcad,
        .command_word = "akt",
        .usage_meaning = "the MapCad list",
        .file_extension = ".akt",
        .window = {.convert_button = "Экспорт из ACAD в *.akt (для MapCad)",
                   .save_button = "Сохранить в файл *.akt",
                   .pane_name = "Список *.akt (для MapCad)",
                   .file_description = "Файлы для MapCad",
                   .file_pattern = "*.akt",
                   .default_extension = ".txt"},
        .header_lines = mapcad_header,
        .counted = false,
        .separator = "  ",
        .columns = mapcad_columns,
        .scratch_file = scratch_name::mapcad,
        .steps = mapcad_steps,
    },
    {
        .kind = ListKind::numbered_text,
        .command_word = "txt",
        .usage_meaning = "the numbered text list",
        .file_extension = ".txt",
        .window = {.convert_button = "Экспорт из ACAD в *.txt",
                   .save_button = "Сохранить в файл *.txt",
                   .pane_name = "Список *.txt",
                   .file_description = "Текстовые файлы",
                   .file_pattern = "*.txt",
                   .default_extension = ".txt"},
        .header_lines = {},
        .counted = true,
        .separator = "  ",
        .columns = counted_columns,
        .scratch_file = scratch_name::numbered_text,
        .steps = numbered_text_steps,
    },
    {
        .kind = ListKind::spreadsheet,
        .command_word = "csv",
        .usage_meaning = "the \" ; \"-separated list for spreadsheets",
        .file_extension = ".csv",
        .window = {.convert_button = "Экспорт из ACAD в  *.csv (для Exel)",
                   .save_button = "Сохранить в файл *.csv",
                   .pane_name = "Список *.csv (для Exel)",
                   .file_description = "Файлы для Exel",
                   .file_pattern = "*.csv",
                   .default_extension = ".csv"},
        .header_lines = {},
        .counted = true,
        .separator = " ; ",
        .columns = counted_columns,
        .scratch_file = scratch_name::spreadsheet,
        .steps = spreadsheet_steps,
    },
    {
        .kind = ListKind::clipboard,
        .command_word = "clip",
        .usage_meaning = "the MapCad list without its two header lines, as the clipboard export gives it",
        .file_extension = {},
        .window = {.convert_button = "Экспорт в буфер обмена",
                   .save_button = {},
                   .pane_name = {},
                   .file_description = {},
                   .file_pattern = {},
                   .default_extension = {}},
        .header_lines = {},
        .counted = false,
        .separator = "  ",
        .columns = mapcad_columns,
        .scratch_file = scratch_name::mapcad,
        .steps = clipboard_steps,
    },
}};

constexpr bool each_row_at_its_kind()
{
    for (std::size_t i = 0; i < list_kinds.size(); ++i) {
        if (list_kinds[i].kind != static_cast<ListKind>(i))
            return false;
    }
    return true;
}

static_assert(each_row_at_its_kind(), "description_of finds a kind's row at its number");

namespace {

// The lines a pass can read: those of the pass before it, or the filtered
// lines "X Y Z" (none before). The laid-out lines it reads are a MapCad row.
constexpr bool reads_lines_of(PassLine line, std::optional<PassLine> before)
{
    switch (line) {
    case PassLine::swapped_pair:
    case PassLine::numbered:
        // These two read the filtered source lines, so they can stand only as the first step.
        return !before;
    case PassLine::indented_pair:
        return before == PassLine::swapped_pair;
    case PassLine::renumbered:
        return before == PassLine::numbered;
    case PassLine::laid_out:
        // Rounding needs a general pass before it: the optional must hold a value, and neither a
        // rounded line nor the final MapCad columns will do.
        return before.has_value() && before != PassLine::laid_out && before != PassLine::general_columns;
    case PassLine::general_columns:
        return before == PassLine::laid_out;
    }
    // A PassLine without a case above ends here and fails the check for a list that uses it.
    return false;
}

constexpr bool holds_row_numbers(std::optional<PassLine> line)
{
    return line == PassLine::numbered || line == PassLine::renumbered;
}

constexpr bool is_mapcad_row(const ListDescription& list)
{
    return !list.counted && list.columns.size() == 2 && list.columns[0].shows == Coordinate::y
           && list.columns[1].shows == Coordinate::x;
}

constexpr bool only_spaces(std::span<const std::string_view> lines)
{
    // find_first_not_of gives npos for an empty line as well as for one of spaces, and all_of is
    // true for no lines, so a step with nothing in front passes.
    return std::ranges::all_of(lines, [](std::string_view line) { return line.find_first_not_of(' ') == line.npos; });
}

// Each pass reads the lines of the one before it, the last one writes the
// list, and only the rounding writes the fixed format.
constexpr bool passes_in_order(const ListDescription& list)
{
    std::optional<PassLine> before;
    for (std::size_t i = 0; i < list.steps.size(); ++i) {
        const PassStep& step = list.steps[i];
        const bool last = i + 1 == list.steps.size();
        // Here before still holds the preceding step's line. For the spreadsheet list it is none,
        // then numbered, then renumbered; at laid_out the list is counted and renumbered holds row
        // numbers, so the two sides agree. Header text other than spaces, or its deletion, is
        // accepted in the last step alone.
        if (!reads_lines_of(step.line, before) || (step.values == ValueFormat::fixed) != (step.line == PassLine::laid_out)
            || (step.line == PassLine::laid_out && list.counted != holds_row_numbers(before))
            || (step.line == PassLine::general_columns && !is_mapcad_row(list))
            || (!last && (!only_spaces(step.lines_in_front) || step.lines_in_front_deleted_at_end)))
            return false;
        before = step.line;
    }
    // A list with no steps leaves before empty and fails here.
    return before == PassLine::laid_out || before == PassLine::general_columns;
}

// General passes, the rounding, and at most one general pass after it: the
// form that the streaming engine replays.
constexpr bool rounded_once_between_general_passes(const ListDescription& list)
{
    const auto rounding = std::ranges::find(list.steps, ValueFormat::fixed, &PassStep::values);
    // The distance to the end includes the rounding itself: MapCad has it at index 2 of 4, which
    // gives 2 and so one general pass after it; the numbered text list has it at 1 of 2, which
    // gives 1.
    return rounding != list.steps.end() && list.steps.end() - rounding <= 2
           && std::ranges::count(list.steps, ValueFormat::fixed, &PassStep::values) == 1;
}

// The list starts with its header lines, as the streaming engine writes it.
constexpr bool made_under_its_header_lines(const ListDescription& list)
{
    const PassStep& last = list.steps.back();
    // The clipboard list writes mapcad_header and deletes it again, so nothing is kept and its
    // empty header_lines match.
    const std::span<const std::string_view> kept =
        last.lines_in_front_deleted_at_end ? std::span<const std::string_view>{} : last.lines_in_front;
    // Lines are compared by text, order and number. A counted list may have no header lines, as
    // its count line comes first.
    return std::ranges::equal(kept, list.header_lines) && (!list.counted || list.header_lines.empty());
}

constexpr bool each_list_made_in_passes_the_streaming_engine_replays()
{
    return std::ranges::all_of(list_kinds, [](const ListDescription& list) {
        // The test for no steps must stand first: it short-circuits before
        // made_under_its_header_lines calls back(), which needs at least one step.
        return !list.steps.empty() && passes_in_order(list) && rounded_once_between_general_passes(list)
               && made_under_its_header_lines(list);
    });
}

}  // namespace

static_assert(each_list_made_in_passes_the_streaming_engine_replays(),
              "each pass reads what the one before wrote, and the streaming engine replays the steps");

// The kind is used as an index without a bounds check, so it must be an enumerator.
const ListDescription& description_of(ListKind kind)
{
    return list_kinds[static_cast<std::size_t>(kind)];
}

std::optional<ListKind> list_kind_named(std::string_view command_word)
{
    for (const ListDescription& list : list_kinds) {
        if (list.command_word == command_word)
            return list.kind;
    }
    return std::nullopt;
}

std::string command_words_listed(std::string_view separator, std::string_view last_separator)
{
    std::string words;
    for (std::size_t i = 0; i < list_kinds.size(); ++i) {
        if (i > 0)
            words += i + 1 == list_kinds.size() ? last_separator : separator;
        words += list_kinds[i].command_word;
    }
    return words;
}

void append_count(std::string& out, std::uint64_t number)
{
    char text[max_integer_text_length];
    // write_count has filled the buffer before append starts to read it; what out already holds
    // stays in front.
    out.append(text, write_count(text, number));
}

std::string count_line(std::uint64_t vertices)
{
    std::string line;
    append_count(line, vertices);
    line += written_line_end;
    return line;
}

std::string count_line_room()
{
    // Built from the same line end as count_line, so that a count of up to count_width digits
    // takes exactly this room.
    return std::string(count_width, ' ') + std::string(written_line_end);
}

std::string header_text(const ListDescription& list)
{
    std::string text;
    for (const std::string_view line : list.header_lines) {
        text += line;
        text += written_line_end;
    }
    return text;
}

}  // namespace kelmora
