// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming conversion against the pass conversions on arbitrary source
// text. The first byte picks the list (bits 0-1: MapCad list, clipboard text,
// numbered text, spreadsheet), the threads (bits 2-3: the calling thread, one,
// two or three workers) and the block size and long-line limit (bits 4-7);
// the rest is the source's bytes, decoded as kelmora-convert decodes them
// (text_decoder.h). Both must give the same bytes, or the same error naming
// the same source line with the same text.

#include "engine_outcomes.h"
#include "fuzz_support.h"

#include <iostream>

using namespace kelmora;
using namespace kelmora::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ListKind kind = list_kinds[data[0] & 3U].kind;
    StreamingOptions options;
    options.workers = (data[0] >> 2) & 3U;
    const std::size_t scale = (data[0] >> 4) & 15U;
    // Tiny blocks on the calling thread; on threads they would only make the
    // run slow, handing each byte from thread to thread.
    options.block_size = options.workers == 0 ? 1 + scale * scale * 4 : 16 + scale * scale * 16;
    options.long_line = 1 + scale * 40;
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

    private_folder().file("");
    ScratchFolder folder(private_folder().folder());
    const testing::EngineOutcome passes = testing::decoded_pass_outcome(kind, source, folder);
    const testing::EngineOutcome streamed = testing::decoded_streaming_outcome(kind, source, options);
    if (!(passes == streamed)) {
        std::cerr << "passes:    " << passes << "\nstreaming: " << streamed << "\n";
        fail("the streaming conversion gives what the pass conversions give");
    }
    return 0;
}
