// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated AutoCAD LIST output for benchmarks: N vertex lines in the sample
// layout, about 69 bytes each, with reproducible coordinates.

#include <cstddef>
#include <string>

namespace kelmora::bench {

std::string vertex_source(std::size_t lines);

// A file holding vertex_source(lines), made once per run in the temporary folder.
const std::string& vertex_source_file(std::size_t lines);

}  // namespace kelmora::bench
