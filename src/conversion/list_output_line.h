// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a line of AutoCAD's LIST output is, for both engines: a vertex line is
// read as numbers, AutoCAD's own words are skipped, and a point that is not a
// vertex, or the start of a second object, is refused. Each line is judged by
// itself and by two facts about the lines before it, so that one pass over the
// source with bounded memory can judge it.
//
// In this order, after the line's leading blanks (spaces and tabs):
//   vertex line     "в точке" or "at point" (either case, blanks between the
//                   words), an optional comma, blanks, "X=": read as numbers;
//   object header   a type in capital Latin letters, digits and underscores
//                   (words parted by one space), blanks, "Слой:" or "Layer:":
//                   skipped, but refused after a vertex line unless the type
//                   is VERTEX, END SEQUENCE or SEQEND, which belong to the
//                   polyline above them;
//   not a vertex    "центр"/"center" (an arc's centre) or "от точки",
//                   "до точки", "from point", "to point" (a line's ends) with
//                   "X=" further on; and "X=" itself once a header or a vertex
//                   line came before (an extrusion direction): refused;
//   AutoCAD's words one of the words of list_output_line.cpp (either case),
//                   then a character that is not a letter or the end: skipped;
//   anything else   read as numbers, as any line.
// Only the first line_shape_window bytes after the leading blanks are looked at.

#include "line_ends.h"
#include "row_fault.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelmora {

inline constexpr std::size_t line_shape_window = 1024;

enum class LineShape : std::uint8_t {
    other,
    vertex,
    continuing_header,  // VERTEX, END SEQUENCE, SEQEND
    object_header,
    arc_centre,
    line_end_point,
    direction,  // "X=" at the start
    autocad_words,
};

// The line without its line end, from its first byte; or only the bytes after
// its leading blanks, at least the first line_shape_window of them.
LineShape shape_of(std::string_view line);

struct LinesBefore {
    bool header_or_vertex = false;
    bool vertex = false;
};

enum class LineUse : std::uint8_t { read, skipped, refused };

struct LineVerdict {
    LineUse use = LineUse::read;
    RowFault fault = RowFault::none;
};

// Inline: the streaming engine asks for every line.
inline LineVerdict verdict_of(LineShape shape, const LinesBefore& before)
{
    switch (shape) {
    case LineShape::other:
    case LineShape::vertex:
        return {LineUse::read, RowFault::none};
    case LineShape::continuing_header:
    case LineShape::autocad_words:
        return {LineUse::skipped, RowFault::none};
    case LineShape::object_header:
        if (before.vertex)
            return {LineUse::refused, RowFault::second_object};
        return {LineUse::skipped, RowFault::none};
    case LineShape::arc_centre:
        return {LineUse::refused, RowFault::arc_centre};
    case LineShape::line_end_point:
        return {LineUse::refused, RowFault::line_end_point};
    case LineShape::direction:
        if (before.header_or_vertex)
            return {LineUse::refused, RowFault::extrusion_direction};
        return {LineUse::read, RowFault::none};
    }
    return {LineUse::read, RowFault::none};
}

// Adds what a line of this shape tells about the lines after it.
inline void note_line(LineShape shape, LinesBefore& before)
{
    if (shape == LineShape::vertex)
        before.header_or_vertex = before.vertex = true;
    else if (shape == LineShape::continuing_header || shape == LineShape::object_header)
        before.header_or_vertex = true;
}

// The verdicts of a source's lines in order.
class ListOutputReader {
public:
    LineVerdict next(std::string_view line)
    {
        const LineShape shape = shape_of(line);
        const LineVerdict verdict = verdict_of(shape, before_);
        note_line(shape, before_);
        return verdict;
    }

private:
    LinesBefore before_;
};

}  // namespace kelmora
