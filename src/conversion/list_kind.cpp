// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_kind.h"

#include "conversions.h"
#include "line_ends.h"
#include "number_format.h"

namespace kelmora {
namespace {

void convert_to_clipboard_list(const PaneText& source, PaneText& result, ScratchFolder& folder)
{
    convert_to_mapcad(source, result, folder);
    remove_mapcad_header(result);
}

}  // namespace

const std::array<ListKindEntry, 4> list_kinds = {{
    {ListKind::mapcad, "akt", false, convert_to_mapcad},
    {ListKind::clipboard, "clip", false, convert_to_clipboard_list},
    {ListKind::numbered_text, "txt", true, convert_to_numbered_text},
    {ListKind::spreadsheet, "csv", true, convert_to_spreadsheet},
}};

const ListKindEntry& entry_of(ListKind kind)
{
    return list_kinds[static_cast<std::size_t>(kind)];
}

std::optional<ListKind> list_kind_named(std::string_view command_word)
{
    for (const ListKindEntry& entry : list_kinds) {
        if (entry.command_word == command_word)
            return entry.kind;
    }
    return std::nullopt;
}

std::string count_line(std::uint64_t vertices)
{
    return integer_format(static_cast<std::int64_t>(vertices), count_width) + std::string(written_line_end);
}

std::string count_line_room()
{
    return std::string(count_width, ' ') + std::string(written_line_end);
}

}  // namespace kelmora
