// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a line of the source stops a conversion with "Invalid input": one row
// each in row_faults.def, with the reason kelmora-convert prints after the
// message and the one the window's error box shows under it.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora {

enum class RowFault : std::uint8_t {
#define ROW_FAULT(name, english, russian) name,
#include "conversion/errors/row_faults.def"
};

struct RowFaultText {
    std::string english;  // "Invalid input: <english>"
    std::string russian;  // "Строка N: <russian>"
};

// The reason of the fault; other_object's names the object's type: "a TEXT,
// not a polyline", "TEXT, а не полилиния.".
RowFaultText text_of(RowFault fault, std::string_view object_type = {});

// Whether only the end of the text shows the fault: lines before a point
// where the text stops early do not have it.
bool found_at_end_of_text(RowFault fault);

}  // namespace kelmora
