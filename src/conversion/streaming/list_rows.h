// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row that each conversion makes of one vertex line's three tokens, X, Y
// and Z, with every value taken through the same texts as in the passes:
//   MapCad list: "  " Y "  " X, each read, written in the general format and
//     read back twice, written in the fixed format 12.3, read back and written
//     in the general format.
//   numbered text list: number(8) "  " Y(12.3) "  " X(12.3) "  " Z(8.3), each
//     value read back once from the general format first.
//   spreadsheet list: number(8) " ; " Y(12.3) " ; " X(12.3) " ; " Z(8.3), each
//     value read back twice from the general format first.
// The rows of the counted lists start with spaces where the number goes.

#include "line_scanner.h"
#include "list_kind.h"

#include <cstdint>
#include <string>

namespace kelmora {

namespace streaming {

// Appends the row with its line end; false when a token is not a number.
bool append_row(ListKind kind, const LineScanner& line, std::string& out);

// The number of a counted list's row, right-aligned in eight characters.
// `number` must be below 10^8.
void write_row_number(char* at, std::uint64_t number);

}  // namespace streaming
}  // namespace kelmora
