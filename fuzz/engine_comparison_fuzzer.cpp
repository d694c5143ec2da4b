// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming conversion against the pass conversions on arbitrary source
// text. The first byte picks the list (bits 0-1: MapCad list, clipboard text,
// numbered text, spreadsheet), the threads (bits 2-3: the calling thread, one,
// two or three workers) and the block size and long-line limit (bits 4-7);
// the rest is the source's bytes, decoded as kelmora-convert decodes them
// (text_decoder.h). Both must give the same bytes, or the same error naming
// the same source line with the same text. The decoded text, taken apart
// object by object as for lists into a folder and read in pieces of the block
// size, must come back whole, each object starting on its own line.

#include "conversion/streaming/listed_objects.h"
#include "conversion/text/line_ends.h"
#include "engine_outcomes.h"
#include "fuzz_support.h"

#include <iostream>

using namespace kelmora;
using namespace kelmora::fuzzing;

namespace {

void check_objects(std::string_view source, std::size_t piece)
{
    const DecodedText decoded = decode_text(source);
    if (decoded.fault)
        return;
    testing::PieceSource pieces(decoded.text, piece);
    ListedObjects objects(pieces);
    std::string joined;
    std::size_t next_line = 1;
    while (const std::optional<ListedObject> object = objects.next()) {
        check(object->first_line == next_line, "an object starts on the line after the one before it");
        check(!object->text.empty(), "an object holds a line");
        check(object->handle_line == 0 || object->handle_line > object->first_line, "a handle follows the header");
        joined += object->text;
        for_each_line(object->text, [&next_line](std::string_view, std::size_t) {
            ++next_line;
            return true;
        });
    }
    check(joined == decoded.text, "the objects together are the text");
}

}  // namespace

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
    check_objects(source, options.block_size);
    return 0;
}
