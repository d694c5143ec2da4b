// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A number pass reads its file in cycles until the end of the file: a cycle
// reads a fixed count of numbers, then skips the rest of the line on which the
// last of them stood. Only the first read of a cycle may pass line ends (empty
// lines and lines of whitespace between rows change nothing); every further number must
// stand on the same line, so that a short row stops the pass with I/O error 106
// instead of taking the next row's numbers and losing a vertex in silence.
// Likewise a row with more numbers than a vertex, or one whose numbers the
// filter changed, stops the first pass after the filter.

#include "conversion/files/text_file.h"
#include "conversion/text/pane_text.h"
#include "conversion/text/source_line.h"

#include <array>
#include <cstddef>

namespace kelmora {

enum class PaneAfterReadBack { kept, cleared };

// How a pass starts over a pane's lines: the pane is written to the scratch
// file, the file is opened for reading, and the pane is cleared for the
// pass's own lines or kept.
inline void read_back_pane(PaneText& pane, TextFile& scratch, PaneAfterReadBack after)
{
    write_pane_to_file(pane, scratch.path());
    scratch.open_for_reading();
    if (after == PaneAfterReadBack::cleared)
        pane.clear();
}

namespace number_pass_detail {

// Returns the number of cycles.
template <std::size_t Count, typename BeforeRow, typename CheckRow, typename OnCycle>
std::size_t run_cycles(TextFile& file, BeforeRow&& before_row, CheckRow&& check_row, OnCycle&& on_cycle)
{
    static_assert(Count >= 1);
    std::array<double, Count> values{};
    std::size_t cycles = 0;
    while (!file.at_end()) {
        before_row();
        values[0] = file.read_number(TokenSearch::across_lines);
        for (std::size_t i = 1; i < Count; ++i)
            values[i] = file.read_number(TokenSearch::same_line);
        check_row();
        file.skip_line();
        on_cycle(values);
        ++cycles;
    }
    return cycles;
}

}  // namespace number_pass_detail

template <std::size_t Count, typename OnCycle>
void run_number_pass(TextFile& file, OnCycle&& on_cycle)
{
    number_pass_detail::run_cycles<Count>(file, [] {}, [] {}, on_cycle);
}

// The first number pass after the filter pass, over the filtered lines. Each
// of its rows must be whole: the filter changed no number on its line, and
// nothing but spaces follows its last number. It stops at a line that the
// filter refused once its next row would start there or later, or at its end;
// at its end when text follows the byte 26 that ended the source, or when it
// made no row. An "Invalid input" names the source
// line of the filtered line it stopped on, and why.
template <std::size_t Count, typename OnCycle>
void run_located_number_pass(TextFile& file, const FilteredLineOrigins& origins, const PaneText& source,
                             OnCycle&& on_cycle)
{
    const auto refused = [&] {
        return at_source_line(IoError(io_code::invalid_input), origins.refused_line(), source.text(),
                              origins.refused_fault(), origins.refused_object_type());
    };
    std::size_t rows = 0;
    try {
        rows = number_pass_detail::run_cycles<Count>(
            file,
            [&] {
                if (origins.has_refused_line() && origins.reaches_refused_line(file.offset_of_next_token()))
                    throw refused();
            },
            [&] {
                if (origins.reaches_glued_line(file.read_offset()) || !file.no_token_before_line_end())
                    throw IoError(io_code::invalid_input);
            },
            on_cycle);
    } catch (const IoError& error) {
        if (error.code() != io_code::invalid_input || error.source_line() != 0)
            throw;
        const std::size_t line = origins.source_line_at(file.read_offset());
        throw at_source_line(error, line, source.text());
    }
    if (origins.has_refused_line())
        throw refused();
    if (const TextAfterEndOfFile& after = origins.text_after_end(); after.line != 0) {
        throw IoError(io_code::invalid_input)
            .at_source_line(after.line, after.shown.text, RowFault::text_after_end_of_file, after.shown.column);
    }
    if (rows == 0)
        throw IoError(io_code::invalid_input).at_source_line(0, {}, RowFault::no_vertex);
}

}  // namespace kelmora
