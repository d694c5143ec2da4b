// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbering pass shared by the numbered text and spreadsheet conversions:
// filtered "X Y Z" lines become "<n>            Y  X  Z" lines (general
// format), numbered from 1. Returns the vertex count.

#include "pane_text.h"
#include "source_line.h"
#include "text_file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora {

// An "Invalid input" names the source line, by the origins of the filtered lines.
std::int32_t run_numbering_pass(PaneText& pane, const std::string& scratch_path, const FilteredLineOrigins& origins,
                                const PaneText& source);

// "<number>            Y  X  Z" in the general format.
void append_numbered_line(std::string& line, std::int64_t number, double y, double x, double z);

// The last step of both conversions: the laid-out list goes into the pane and
// both scratch files are deleted.
void show_laid_out_list(PaneText& pane, TextFile& numbered, TextFile& laid_out);

}  // namespace kelmora
