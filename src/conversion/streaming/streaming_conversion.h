// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversions in one pass over the source, for large sources: the bytes
// are read in blocks, split at line ends, converted on several threads and
// written in source order, with memory bounded by the block size whatever the
// size of the source. Gives the same bytes as the pass conversions, or stops
// with the same error at the same source line.
//
// The count line of the counted lists comes first in the list but is known
// only at the end: the conversion writes the rows and returns the count line
// for the caller to put in front of them.

#include "conversion/errors/io_error.h"
#include "conversion/streaming/list_rows.h"
#include "conversion/streaming/streaming_io.h"

#include <string>
#include <string_view>

namespace kelmora {

// Reads the source to its end (or its byte 26) and writes the list's rows to
// the sink; the sink is called on the calling thread only, the source on one
// thread. On an error the sink may have received part of the list: the
// caller discards it. Throws IoError "Invalid input" naming the source line
// (IoError::source_line), or what the source or the sink throws.
StreamedList convert_streaming(ListKind kind, ByteSource& source, ByteSink& sink, const StreamingOptions& options = {});

// The whole list of a source text, count line included.
std::string convert_streaming(ListKind kind, std::string_view source, const StreamingOptions& options = {});

}  // namespace kelmora
