// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the panes hold when the program starts, as pane text (CR LF after
// every line).

#include <array>
#include <string>
#include <utility>

namespace kelmora::start_text {

// Eight vertex lines as AutoCAD's LIST command prints them, then eight empty
// lines: a sample the user can compare the pasted text with.
std::string sampleSource();

// The X and Y of the sample's vertices, as the lines print them.
const std::array<std::pair<const char*, const char*>, 8>& sampleVertices();

// The warning shown in the MapCad pane until the first MapCad list replaces it.
std::string mapcadNote();

// One empty line: the start content of the text and spreadsheet panes.
std::string emptyResult();

}  // namespace kelmora::start_text
