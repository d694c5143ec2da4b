// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbering_pass.h"

#include "number_format.h"
#include "number_pass.h"

namespace kelmora {

// Numbers the filtered vertices in the pane, and later replaces those lines with the laid-out
// list. A line is appended to the text passed in, so its caller clears that first.
void append_numbered_line(std::string& line, std::int64_t number, double y, double x, double z)
{
    line += general_format(number);
    line += "            ";
    append_general_format(line, y);
    line += "  ";
    append_general_format(line, x);
    line += "  ";
    append_general_format(line, z);
}

void show_laid_out_list(PaneText& pane, TextFile& numbered, TextFile& laid_out)
{
    load_pane_from_file(pane, laid_out.path());
    // The list must be in the pane before its file is erased.
    numbered.erase();
    laid_out.erase();
}

std::int32_t run_numbering_pass(PaneText& pane, const std::string& scratch_path, const FilteredLineOrigins& origins,
                                const PaneText& source)
{
    TextFile scratch(scratch_path);
    // The numbered lines go into this same pane, so the filtered ones must be gone from it first.
    read_back_pane(pane, scratch, PaneAfterReadBack::cleared);
    std::int32_t count = 0;
    std::string line;
    run_located_number_pass<3>(scratch, origins, source, [&](const auto& xyz) {
        // Raised before the line is written, so the first row gets 1 and the last value is the
        // vertex count, 0 without rows.
        ++count;
        line.clear();
        append_numbered_line(line, count, xyz[1], xyz[0], xyz[2]);
        pane.add_line(line);
    });
    scratch.close();
    return count;
}

}  // namespace kelmora
