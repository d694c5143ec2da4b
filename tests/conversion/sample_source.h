// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample the source pane starts with (eight vertex lines of AutoCAD's
// LIST output, followed by eight empty lines) and its three lists. The sample
// comes from start_texts.h; tests/main/start_state_test.cpp pins its bytes.

#include "conversion/text/pane_text.h"
#include "conversion/text/start_texts.h"

#include <string>
#include <string_view>

namespace kelmora::testing {

inline const auto& sample_vertices = start_text::sampleVertices();

// The MapCad, numbered text and spreadsheet lists of the eight sample lines.
inline constexpr std::string_view sample_mapcad_list =
    "  \r\n"
    "  \r\n"
    "  580841.651  2252858.775\r\n"
    "  581058.699  2253078.334\r\n"
    "  581083.881  2253399.874\r\n"
    "  581145.039  2253731.012\r\n"
    "  581111.462  2254033.355\r\n"
    "  580929.19  2254200.124\r\n"
    "  580659.379  2254310.504\r\n"
    "  580338.005  2254258.913\r\n";

inline constexpr std::string_view sample_numbered_list =
    "       8\r\n"
    "       1    580841.651   2252858.775     0.000\r\n"
    "       2    581058.699   2253078.334     0.000\r\n"
    "       3    581083.881   2253399.874     0.000\r\n"
    "       4    581145.039   2253731.012     0.000\r\n"
    "       5    581111.462   2254033.355     0.000\r\n"
    "       6    580929.190   2254200.124     0.000\r\n"
    "       7    580659.379   2254310.504     0.000\r\n"
    "       8    580338.005   2254258.913     0.000\r\n";

inline constexpr std::string_view sample_spreadsheet_list =
    "       8\r\n"
    "       1 ;   580841.651 ;  2252858.775 ;    0.000\r\n"
    "       2 ;   581058.699 ;  2253078.334 ;    0.000\r\n"
    "       3 ;   581083.881 ;  2253399.874 ;    0.000\r\n"
    "       4 ;   581145.039 ;  2253731.012 ;    0.000\r\n"
    "       5 ;   581111.462 ;  2254033.355 ;    0.000\r\n"
    "       6 ;   580929.190 ;  2254200.124 ;    0.000\r\n"
    "       7 ;   580659.379 ;  2254310.504 ;    0.000\r\n"
    "       8 ;   580338.005 ;  2254258.913 ;    0.000\r\n";

inline std::string vertex_line(const std::string& x, const std::string& y, const std::string& z = "0.0000")
{
    return "          в точке  X=" + x + "  Y=" + y + "  Z=   " + z;
}

inline PaneText sample_source()
{
    return PaneText(start_text::sampleSource());
}

inline PaneText pane_of(std::initializer_list<std::string> lines)
{
    PaneText pane;
    for (const auto& line : lines)
        pane.add_line(line);
    return pane;
}

}  // namespace kelmora::testing
