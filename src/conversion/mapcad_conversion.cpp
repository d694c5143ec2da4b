// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversions.h"

#include "filter_pass.h"
#include "layout_pass.h"
#include "number_format.h"
#include "number_pass.h"

namespace kelmora {
namespace {

// Two values in the general format, the indent in front and two spaces between.
const std::string& pair_line(std::string& line, std::string_view indent, double first, double second)
{
    line.assign(indent);
    append_general_format(line, first);
    line += "  ";
    append_general_format(line, second);
    return line;
}

}  // namespace

void convert_to_mapcad(const PaneText& source, PaneText& pane, ScratchFolder& folder)
{
    const ListDescription& list = description_of(ListKind::mapcad);
    const std::string akt_path = folder.file(scratch_name::mapcad);
    const std::string vsp_path = folder.file(scratch_name::rounded_list);
    std::string line;

    FilteredLineOrigins origins;
    run_filter_pass(source, akt_path, pane, origins);

    // Swap: X Y Z -> "  Y  X" under an empty line for each header line.
    TextFile akt(akt_path);
    read_back_pane(pane, akt, PaneAfterReadBack::cleared);
    for (std::size_t i = 0; i < list.header_lines.size(); ++i)
        pane.add_line("");
    run_located_number_pass<3>(akt, origins, source, [&](const auto& xyz) {
        pane.add_line(pair_line(line, "  ", xyz[1], xyz[0]));
    });
    akt.close();

    // Indent: drop the empty lines, four spaces in front.
    read_back_pane(pane, akt, PaneAfterReadBack::cleared);
    run_number_pass<2>(akt, [&](const auto& ab) {
        pane.add_line(pair_line(line, "    ", ab[0], ab[1]));
    });
    akt.close();

    // Rounding: the list's columns in the fixed format, written to Vsp.txt
    // under an empty line for each header line.
    read_back_pane(pane, akt, PaneAfterReadBack::kept);
    TextFile vsp(vsp_path);
    vsp.open_for_writing();
    for (std::size_t i = 0; i < list.header_lines.size(); ++i)
        vsp.end_line();
    run_number_pass<2>(akt, [&](const auto& ab) {
        write_laid_out_columns(vsp, list, Vertex{.x = ab[1], .y = ab[0], .z = 0.0});
    });
    akt.close();
    vsp.close();

    // MapCad list: the rounded values again in the general format.
    load_pane_from_file(pane, vsp_path);
    write_pane_to_file(pane, akt_path);
    pane.clear();
    akt.open_for_reading();
    for (const std::string_view header_line : list.header_lines)
        pane.add_line(header_line);
    run_number_pass<2>(akt, [&](const auto& ab) {
        line.clear();
        write_general_columns(line, list, Vertex{.x = ab[1], .y = ab[0], .z = 0.0});
        pane.add_line(line);
    });
    akt.close();
    akt.erase();
}

void remove_mapcad_header(PaneText& mapcad_pane)
{
    for (std::size_t i = 0; i < description_of(ListKind::mapcad).header_lines.size(); ++i)
        mapcad_pane.delete_line(0);
}

}  // namespace kelmora
