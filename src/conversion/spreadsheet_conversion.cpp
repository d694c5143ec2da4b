// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversions.h"

#include "filter_pass.h"
#include "layout_pass.h"
#include "number_format.h"
#include "number_pass.h"
#include "numbering_pass.h"

namespace kelmora {

// Makes the list in three stages that hand it on through the pane. The filter and numbering passes
// fill the pane and give the vertex count. The pane is then read back through the coords file, and
// the list is written anew with the count in front and numbers from 1. A last reading lays out the
// columns in a second file, which is shown at the end.
void convert_to_spreadsheet(const PaneText& source, PaneText& pane, ScratchFolder& folder)
{
    const ListDescription& list = description_of(ListKind::spreadsheet);
    const std::string coords_path = folder.file(scratch_name::spreadsheet);
    const std::string vsp_path = folder.file(scratch_name::rounded_list);
    std::string line;

    FilteredLineOrigins origins;
    run_filter_pass(source, coords_path, pane, origins);
    const std::int32_t count = run_numbering_pass(pane, coords_path, origins, source);

    // Renumbering: the count line in front, the vertices numbered again from 1.
    TextFile coords(coords_path);
    read_back_pane(pane, coords, PaneAfterReadBack::cleared);
    pane.add_line("  " + general_format(std::int64_t{count}));
    std::int32_t number = 1;
    run_number_pass<4>(coords, [&](const auto& nyxz) {
        line.clear();
        append_numbered_line(line, number, nyxz[1], nyxz[2], nyxz[3]);
        pane.add_line(line);
        ++number;
    });
    coords.close();

    // Layout: the list's columns written to Vsp.txt.
    read_back_pane(pane, coords, PaneAfterReadBack::kept);
    TextFile vsp(vsp_path);
    vsp.open_for_writing();
    // The count stands alone on its line, so it is taken before the pass that reads four numbers
    // per vertex.
    const double written_count = coords.read_number();
    coords.skip_line();
    vsp.write_number(written_count, count_width, 0);
    vsp.end_line();
    run_number_pass<4>(coords, [&](const auto& nyxz) {
        vsp.write_number(nyxz[0], count_width, 0);
        // Each row holds number, y, x, z: from 7 20 10 5 come x 10, y 20 and z 5.
        write_laid_out_columns(vsp, list, Vertex{.x = nyxz[2], .y = nyxz[1], .z = nyxz[3]});
    });
    coords.close();
    vsp.close();
    show_laid_out_list(pane, coords, vsp);
}

}  // namespace kelmora
