// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row that a list makes of one vertex line's three tokens, X, Y and Z,
// laid out from the list's description, each value taken through the same
// texts as in the passes.

#include "conversion/lists/list_kind.h"
#include "conversion/text/line_scanner.h"

#include <cstdint>
#include <string>

namespace kelmora {

namespace streaming {

// Appends the row with its line end; false when a token is not a number.
bool append_row(ListKind kind, const LineScanner& line, std::string& out);

}  // namespace streaming
}  // namespace kelmora
