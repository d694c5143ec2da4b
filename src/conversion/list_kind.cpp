// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_kind.h"

#include "conversions.h"
#include "line_ends.h"
#include "number_format.h"

namespace kelmora {
namespace {

// Holds the table that tells one kind of list from another, with the lookups and text builders
// that read it. A command word leads to a kind, the kind to its row, and the row gives the
// columns, header lines and conversion function. The rows hold views into constant arrays, so
// those arrays need static storage. The clipboard conversion is made here: it runs the MapCad
// conversion and then takes the header off that same result, so the two calls cannot change
// places.
void convert_to_clipboard_list(const PaneText& source, PaneText& result, ScratchFolder& folder)
{
    convert_to_mapcad(source, result, folder);
    remove_mapcad_header(result);
}

// Two lines of two spaces: with a two-byte line end after both, header_text gives 8 bytes for the
// MapCad list.
constexpr std::string_view mapcad_header[] = {"  ", "  "};

// Y stands before X, the reverse of the source's order. With the two-space separator before both
// columns a row takes 2 + 12 + 2 + 12 = 28 characters, as long as the values fit their widths.
constexpr ListColumn mapcad_columns[] = {
    {Coordinate::y, 12, 3},
    {Coordinate::x, 12, 3},
};

constexpr ListColumn counted_columns[] = {
    {Coordinate::y, 12, 3},
    {Coordinate::x, 12, 3},
    {Coordinate::z, 8, 3},
};

}  // namespace

constexpr std::array<ListDescription, 4> list_kinds = {{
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
        .rounded_values_in_general_format = true,
        .general_format_round_trips = 2,
        .convert_in_passes = convert_to_mapcad,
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
        .rounded_values_in_general_format = false,
        .general_format_round_trips = 1,
        .convert_in_passes = convert_to_numbered_text,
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
        .rounded_values_in_general_format = false,
        .general_format_round_trips = 2,
        .convert_in_passes = convert_to_spreadsheet,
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
        .rounded_values_in_general_format = true,
        .general_format_round_trips = 2,
        .convert_in_passes = convert_to_clipboard_list,
    },
}};

// A row left out at the end of the table would be zero-filled and so hold kind 0, mapcad; at index
// 3 that does not match, and the build stops.
constexpr bool each_row_at_its_kind()
{
    for (std::size_t i = 0; i < list_kinds.size(); ++i) {
        if (list_kinds[i].kind != static_cast<ListKind>(i))
            return false;
    }
    return true;
}

static_assert(each_row_at_its_kind(), "description_of finds a kind's row at its number");

// The index is not checked, so kind must be one of the enumerators.
const ListDescription& description_of(ListKind kind)
{
    return list_kinds[static_cast<std::size_t>(kind)];
}

std::optional<ListKind> list_kind_named(std::string_view command_word)
{
    // The comparison is exact, case included: "csv" gives spreadsheet, "CSV" gives no kind.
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
        // With four words, i = 1 and 2 put separator in front and i = 3 puts last_separator, as 3
        // + 1 == 4; the first word gets neither.
        if (i > 0)
            words += i + 1 == list_kinds.size() ? last_separator : separator;
        words += list_kinds[i].command_word;
    }
    return words;
}

// The count passes through a signed 64-bit type, so it must stay below 2^63.
std::string count_line(std::uint64_t vertices)
{
    return integer_format(static_cast<std::int64_t>(vertices), count_width) + std::string(written_line_end);
}

// Eight spaces and CR LF make 10 bytes, the length of count_line for up to eight digits, so the
// count can be written over them without moving the rows.
std::string count_line_room()
{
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
