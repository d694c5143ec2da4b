// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of the source on its way through the streaming conversion.

#include "conversion/streaming/read_buffer.h"
#include "conversion/text/line_scanner.h"
#include "conversion/text/list_output_line.h"
#include "conversion/text/source_line.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace kelmora::streaming {

// The first line of a piece that the lines before the piece would refuse for
// one fact about them (refusal_if), though the piece alone reads or skips it;
// line 0 when there is none.
struct RefusalIfBefore {
    std::uint64_t line = 0;
    ShownLine shown;
    RowFault fault = RowFault::none;
};

// A piece of the source that starts at a line start: whole lines (the last
// one may end with the source instead of a line end), or one line that the
// reader has already scanned. Then the rows made of it.
//
// A piece is converted without the lines before it. A line of it whose
// verdict a fact about them could change (refusal_if in list_output_line.h),
// while the piece's own lines before it do not decide that fact, is noted
// for the fact; the writer, which knows the lines before, decides those.
struct Job {
    std::uint64_t index = 0;
    ReadBuffer input;
    bool scanned_line = false;
    LineScanner line;
    std::string line_start;
    std::string line_shown_start;  // the scanned line after its leading spaces and tabs, as much as an error shows
    std::uint64_t line_leading_blanks = 0;
    LineShapeReader line_shape;

    std::string output;
    std::vector<std::uint32_t> row_starts;
    std::uint64_t lines = 0;
    std::uint64_t rows = 0;
    bool ends_without_numbers = false;  // filtered lines without numbers after its last row
    std::uint64_t last_filtered_line = 0;
    ShownLine last_filtered_shown;
    std::uint64_t error_line = 0;
    // The earlier line that the error names, when not error_line itself: the
    // first row read before a line showed the text AutoCAD's output.
    std::uint64_t error_named_line = 0;
    ShownLine error_shown;
    RowFault error_fault = RowFault::none;
    std::string error_object_type;
    std::array<RefusalIfBefore, std::size(facts_before)> refusals_if_before;  // one per fact, in its order
    LinesBefore lines_before_next;  // what the piece's own lines tell the lines after it
    // Converted as if no other command's output stood before it: false when
    // a command echo came before any line that the output would pass over.
    bool judged_before_echo = false;
    // Its first line that showed the text AutoCAD's output, by its own lines.
    std::uint64_t first_autocad_output_line = 0;
    // Its last line read, and whether it is a vertex line whose Z has fewer
    // decimals than its X and Y.
    std::uint64_t last_read_line = 0;
    ShownLine last_read_shown;
    bool last_read_z_cut_short = false;
};

}  // namespace kelmora::streaming
