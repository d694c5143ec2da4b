// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A number pass reads its file in cycles until the end of the file: a cycle
// reads a fixed count of numbers, then skips the rest of the line on which the
// last of them stood. Only the first read of a cycle may pass line ends (blank
// and space-only lines between rows change nothing); every further number must
// stand on the same line, so that a short row stops the pass with I/O error 106
// instead of taking the next row's numbers and losing a vertex in silence.

#include "pane_text.h"
#include "source_line.h"
#include "text_file.h"

#include <array>
#include <cstddef>

namespace kelmora {

template <std::size_t Count, typename OnCycle>
void run_number_pass(TextFile& file, OnCycle&& on_cycle)
{
    static_assert(Count >= 1);
    std::array<double, Count> values{};
    while (!file.at_end()) {
        values[0] = file.read_number(TokenSearch::across_lines);
        for (std::size_t i = 1; i < Count; ++i)
            values[i] = file.read_number(TokenSearch::same_line);
        file.skip_line();
        on_cycle(values);
    }
}

// The first number pass after the filter pass, over the filtered lines: an
// "Invalid input" names the source line of the filtered line it stopped on.
template <std::size_t Count, typename OnCycle>
void run_located_number_pass(TextFile& file, const FilteredLineOrigins& origins, const PaneText& source,
                             OnCycle&& on_cycle)
{
    try {
        run_number_pass<Count>(file, on_cycle);
    } catch (const IoError& error) {
        if (error.code() != io_code::invalid_input)
            throw;
        const std::size_t line = origins.source_line_at(file.read_offset());
        throw at_source_line(error, line, source.text());
    }
}

}  // namespace kelmora
