// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three conversions as a table, for tests that treat them alike.

#include "conversion/passes/pass_conversion.h"

#include <array>
#include <string_view>

namespace kelmora::testing {

struct ConversionCase {
    std::string_view list;          // as kelmora-convert names it
    std::string_view scratch_file;  // the scratch file of its first pass
    ListKind kind;

    void convert(const PaneText& source, PaneText& pane, ScratchFolder& folder) const
    {
        convert_in_passes(kind, source, pane, folder);
    }
};

inline constexpr std::array<ConversionCase, 3> conversion_cases = {{
    {"akt", scratch_name::mapcad, ListKind::mapcad},
    {"txt", scratch_name::numbered_text, ListKind::numbered_text},
    {"csv", scratch_name::spreadsheet, ListKind::spreadsheet},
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
