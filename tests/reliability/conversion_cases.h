// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three conversions as a table, for tests that treat them alike.

#include "conversions.h"

#include <array>
#include <string_view>

namespace kelmora::testing {

struct ConversionCase {
    std::string_view list;          // as kelmora-convert names it
    std::string_view scratch_file;  // the scratch file of its first pass
    void (*convert)(const PaneText&, PaneText&, ScratchFolder&);
};

inline constexpr std::array<ConversionCase, 3> conversion_cases = {{
    {"akt", scratch_name::mapcad, convert_to_mapcad},
    {"txt", scratch_name::numbered_text, convert_to_numbered_text},
    {"csv", scratch_name::spreadsheet, convert_to_spreadsheet},
}};

// The list a conversion makes of the source in a folder of its own.
inline std::string reference_list(const ConversionCase& conversion, const PaneText& source)
{
    ScratchFolder folder;
    PaneText pane;
    conversion.convert(source, pane, folder);
    return pane.text();
}

}  // namespace kelmora::testing
