// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/passes/decoded_conversion.h"

#include "conversion/errors/io_error.h"
#include "conversion/passes/pass_conversion.h"

namespace kelmora {

// Converts decoded text, cut at the start of the faulty line if decoding failed. An error in the
// earlier lines wins, while one found only at the end of the cut text gives way to the decoding
// fault.
void convert_decoded_in_passes(ListKind kind, DecodedText source, PaneText& result, ScratchFolder& folder)
{
    if (!source.fault) {
        convert_in_passes(kind, PaneText(std::move(source.text)), result, folder);
        return;
    }
    source.text.resize(static_cast<std::size_t>(source.fault->line_start));
    try {
        convert_in_passes(kind, PaneText(std::move(source.text)), result, folder);
    } catch (const IoError& error) {
        if (!found_at_end_of_text(error.row_fault()))
            throw;
    }
    // The earlier lines may have filled the pane with a finished list, so it is emptied.
    result.clear();
    throw source.fault->error();
}

}  // namespace kelmora
