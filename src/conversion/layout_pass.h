// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout pass of each conversion: the rounded list, written to its
// scratch file from the list's description.

#include "list_layout.h"
#include "text_file.h"

namespace kelmora {

// The list's columns in the fixed format, then the line end. A counted list's
// row number goes in first.
void write_laid_out_columns(TextFile& file, const ListDescription& list, const Vertex& vertex);

}  // namespace kelmora
