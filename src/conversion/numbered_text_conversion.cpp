// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversions.h"

#include "filter_pass.h"
#include "layout_pass.h"
#include "number_pass.h"
#include "numbering_pass.h"
#include "text_file.h"

namespace kelmora {

// Makes the counted list from the source: the filter, numbering and layout passes hand the
// vertices on through the pane and a scratch file, so their order is fixed, and the finished
// Vsp.txt replaces the pane's text.
void convert_to_numbered_text(const PaneText& source, PaneText& pane, ScratchFolder& folder)
{
    const ListDescription& list = description_of(ListKind::numbered_text);
    const std::string coords_path = folder.file(scratch_name::numbered_text);
    const std::string vsp_path = folder.file(scratch_name::rounded_list);

    FilteredLineOrigins origins;
    run_filter_pass(source, coords_path, pane, origins);
    const std::int32_t count = run_numbering_pass(pane, coords_path, origins, source);

    // Layout: the list's columns written to Vsp.txt.
    TextFile coords(coords_path);
    read_back_pane(pane, coords, PaneAfterReadBack::kept);
    TextFile vsp(vsp_path);
    vsp.open_for_writing();
    // The numbering pass has already counted the vertices, so the count can go in front of the
    // rows.
    vsp.write_integer(count, count_width);
    vsp.end_line();
    while (!coords.at_end()) {
        const std::int32_t number = coords.read_integer();
        // Y comes before X, as the numbering pass wrote them: source line "1 2 3" arrives here as
        // number 1, then 2, 1, 3.
        const double y = coords.read_number(TokenSearch::same_line);
        const double x = coords.read_number(TokenSearch::same_line);
        const double z = coords.read_number(TokenSearch::same_line);
        coords.skip_line();
        vsp.write_integer(number, count_width);
        write_laid_out_columns(vsp, list, Vertex{.x = x, .y = y, .z = z});
    }
    coords.close();
    vsp.close();
    show_laid_out_list(pane, coords, vsp);
}

}  // namespace kelmora
