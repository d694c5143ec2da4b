// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of the source on its way through the streaming conversion.

#include "line_scanner.h"
#include "list_output_line.h"
#include "source_line.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmora::streaming {

// The first line of a piece that the lines before the piece would refuse,
// though the piece alone reads or skips it; line 0 when there is none.
struct RefusalIfBefore {
    std::uint64_t line = 0;
    ShownLine shown;
};

// A piece of the source that starts at a line start: whole lines (the last
// one may end with the source instead of a line end), or one line that the
// reader has already scanned. Then the rows made of it.
//
// A piece is converted without the lines before it. Only two of its kinds of
// line depend on them (list_output_line.h): an object's header before the
// piece's first vertex line, refused when a vertex line came before, and "X="
// before its first header or vertex line, refused when either came before.
// The writer, which knows the lines before, decides those.
struct Job {
    std::uint64_t index = 0;
    std::string input;
    bool scanned_line = false;
    LineScanner line;
    std::string line_start;
    std::string line_shape_start;  // the scanned line after its leading blanks, as much as shape_of looks at
    std::uint64_t line_leading_blanks = 0;

    std::string output;
    std::vector<std::uint32_t> row_starts;
    std::uint64_t lines = 0;
    std::uint64_t rows = 0;
    bool ends_without_numbers = false;  // filtered lines without numbers after its last row
    std::uint64_t last_filtered_line = 0;
    ShownLine last_filtered_shown;
    std::uint64_t error_line = 0;
    ShownLine error_shown;
    RowFault error_fault = RowFault::none;
    RefusalIfBefore header_if_vertex_before;
    RefusalIfBefore direction_if_header_before;
    LinesBefore lines_before_next;  // what the piece's own lines tell the lines after it
};

}  // namespace kelmora::streaming
