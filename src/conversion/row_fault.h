// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a line of the source stops a conversion with "Invalid input": one entry
// each, with the reason kelmora-convert prints after the message and the one
// the window's error box shows under it.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora {

enum class RowFault : std::uint8_t {
    none,
    fewer_numbers,
    more_numbers,
    glued_number,
    number_next_to_other_character,
    number_too_long,
    unreadable_number,
    no_numbers_at_end,
    no_vertex,
    arc_centre,
    second_object,
    line_end_point,
    extrusion_direction,
    text_after_end_of_file,
    cut_vertex_line,
    labelled_line,
    // Lists written into a folder, one file per polyline named after its handle:
    same_handle,
    unusable_handle,
    other_object,  // an object's header that is no polyline's; the error carries its type
};

struct RowFaultText {
    std::string english;  // "Invalid input: <english>"
    std::string russian;  // "Строка N: <russian>"
};

// The reason of the fault; other_object's names the object's type: "a TEXT,
// not a polyline", "TEXT, а не полилиния.".
RowFaultText text_of(RowFault fault, std::string_view object_type = {});

// Whether only the end of the text shows the fault: lines before a point
// where the text stops early do not have it.
bool found_at_end_of_text(RowFault fault);

}  // namespace kelmora
