// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pass conversions of a decoded source (text_decoder.h), which stop at the
// first error in the order of the source, as the streaming conversion does: a
// line that cannot be decoded comes after the lines in front of it, and before
// the checks at the end of the text, which it does not reach.

#include "conversion/files/scratch_folder.h"
#include "conversion/lists/list_kind.h"
#include "conversion/text/pane_text.h"
#include "conversion/text/text_decoder.h"

namespace kelmora {

// Throws what the pass conversion throws on the lines before a decoding fault,
// else the fault's IoError "Invalid input" naming its line.
void convert_decoded_in_passes(ListKind kind, DecodedText source, PaneText& result, ScratchFolder& folder);

}  // namespace kelmora
