// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a line of the source stops a conversion with "Invalid input": one entry
// each, with the reason kelmora-convert prints after the message and the one
// the window's error box shows under it.

#include <cstdint>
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
    other_object,  // its type unknown, or too many types already named
};

// An object's header that is no polyline's: "a TEXT, not a polyline". The
// same type gives the same fault, which names it.
RowFault other_object_fault(std::string_view type);

struct RowFaultText {
    std::string_view english;  // "Invalid input: <english>"
    std::string_view russian;  // "Строка N: <russian>"
};

RowFaultText text_of(RowFault fault);

}  // namespace kelmora
