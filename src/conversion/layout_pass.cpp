// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_pass.h"

namespace kelmora {

// Builds a row in a per-thread string, emptied first but keeping its storage, then writes it and
// the line end.
void write_laid_out_columns(TextFile& file, const ListDescription& list, const Vertex& vertex)
{
    thread_local std::string columns;
    columns.clear();
    write_fixed_columns(columns, list, vertex);
    file.write_text(columns);
    file.end_line();
}

}  // namespace kelmora
