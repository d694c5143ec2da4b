// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight vertex lines of AutoCAD's LIST output that the source pane starts
// with, followed by eight empty lines.

#include "pane_text.h"

#include <array>
#include <string>
#include <utility>

namespace kelmora::testing {

inline const std::array<std::pair<const char*, const char*>, 8> sample_vertices = {{
    {"2252858.7749", "580841.6513"},
    {"2253078.3339", "581058.6991"},
    {"2253399.8738", "581083.8814"},
    {"2253731.0119", "581145.0386"},
    {"2254033.3554", "581111.4621"},
    {"2254200.1242", "580929.1899"},
    {"2254310.5035", "580659.3791"},
    {"2254258.9132", "580338.0045"},
}};

inline std::string vertex_line(const std::string& x, const std::string& y, const std::string& z = "0.0000")
{
    return "          в точке  X=" + x + "  Y=" + y + "  Z=   " + z;
}

inline PaneText sample_source()
{
    PaneText pane;
    for (const auto& [x, y] : sample_vertices)
        pane.add_line(vertex_line(x, y));
    for (int i = 0; i < 8; ++i)
        pane.add_line("");
    return pane;
}

inline PaneText pane_of(std::initializer_list<std::string> lines)
{
    PaneText pane;
    for (const auto& line : lines)
        pane.add_line(line);
    return pane;
}

}  // namespace kelmora::testing
