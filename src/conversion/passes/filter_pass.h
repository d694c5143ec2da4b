// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first pass of every conversion: the source pane's non-empty lines, each
// reduced to blanks, minus signs, points and digits, become the target pane's
// lines. The source text goes through the scratch file, which stays on disk.
// Lines of AutoCAD's own words add no line; a line that is a point but no
// vertex, or a second object, adds none either but is noted in the origins,
// for the first number pass to stop there (list_output_line.h).
//   "          в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000"
//   -> 13 spaces, "2252858.7749", 2 spaces, "580841.6513", 5 spaces, "0.0000"

#include "conversion/text/pane_text.h"
#include "conversion/text/source_line.h"

#include <string>
#include <string_view>

namespace kelmora {

// Notes where each added line came from and which lines the filter glued
// (see number_bytes.h).
void run_filter_pass(const PaneText& source, const std::string& scratch_path, PaneText& target,
                     FilteredLineOrigins& origins);

// The bytes of a line that can belong to a number or part numbers: ' ', '\t',
// '-', '.', '0'..'9'.
// True when dropping the others glued or split a number (number_bytes.h).
bool keep_number_bytes(std::string_view line, std::string& kept);

}  // namespace kelmora
