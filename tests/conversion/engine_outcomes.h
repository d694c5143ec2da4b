// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pass conversions and the streaming conversion make of the same
// source text: the list's bytes, or the error with the source line it names.

#include "conversion/errors/io_error.h"
#include "conversion/lists/list_kind.h"
#include "conversion/passes/decoded_conversion.h"
#include "conversion/passes/pass_conversion.h"
#include "conversion/streaming/decoding_source.h"
#include "conversion/streaming/streaming_conversion.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora::testing {

// Runs one source text through either conversion and reduces the result to a value that tests can
// compare and print. outcome_of calls the conversion and turns its list, or the error it throws,
// into an EngineOutcome; the pass and streaming functions differ only in the call they hand to it.
// The decoded variants start from encoded bytes, and the streaming one receives them in small
// pieces through PieceSource and gathers its rows in TextCollector. An empty error text marks a
// complete list.
struct EngineOutcome {
    std::string list;
    std::string error;  // the message, empty when the list is complete
    // Stays 0 for a complete list and for a PaneFileError, from which only the message is taken.
    std::size_t line = 0;
    std::string line_text;
    RowFault fault = RowFault::none;
    std::string object_type;
    std::size_t column = 1;

    // Compares every field, so two engines agree on an error only if its message, line, line text,
    // fault, object type and column are all the same.
    friend bool operator==(const EngineOutcome&, const EngineOutcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const EngineOutcome& outcome)
    {
        if (outcome.error.empty())
            return out << "list \"" << outcome.list << "\"";
        return out << "error \"" << outcome.error << "\" at line " << outcome.line << ", column " << outcome.column
                   << " \"" << outcome.line_text
                   << "\": " << text_of(outcome.fault, outcome.object_type).english;
    }
};

// Built from the list_kinds table, so a list added there is tested without a change here.
inline std::vector<ListKind> all_lists()
{
    std::vector<ListKind> kinds;
    for (const ListDescription& entry : list_kinds)
        kinds.push_back(entry.kind);
    return kinds;
}

inline std::string name_of(ListKind kind)
{
    return std::string(description_of(kind).command_word);
}

// When `convert` throws, the assignment does not happen and the list stays empty. Exceptions of
// types not caught here pass through to the test.
template <typename Convert>
EngineOutcome outcome_of(Convert&& convert)
{
    EngineOutcome outcome;
    try {
        outcome.list = convert();
    } catch (const IoError& error) {
        outcome.error = error.what();
        outcome.line = error.source_line();
        outcome.line_text = error.source_line_text();
        outcome.fault = error.row_fault();
        outcome.object_type = error.object_type();
        outcome.column = error.source_column();
    } catch (const PaneFileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// The folder belongs to the caller and outlives the call, so one folder can serve several
// conversions.
inline EngineOutcome pass_outcome(ListKind kind, std::string_view source_text, ScratchFolder& folder)
{
    return outcome_of([&] {
        const PaneText source{std::string(source_text)};
        PaneText pane;
        convert_in_passes(kind, source, pane, folder);
        return pane.text();
    });
}

inline EngineOutcome streaming_outcome(ListKind kind, std::string_view source_text, const StreamingOptions& options)
{
    return outcome_of([&] { return convert_streaming(kind, source_text, options); });
}

// Source bytes handed out at most `piece` at a time, so that a decoded unit,
// a surrogate pair or a CR LF may be cut anywhere.
class PieceSource : public ByteSource {
public:
    // Keeps only a view, so the bytes must outlive the source. `piece` must be at least 1: with 0
    // the first read would already return 0, as at the end.
    PieceSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        // Ten bytes with a piece of 3 come as 3, 3, 3 and 1, then 0 at the end, provided the
        // buffer holds three.
        const std::size_t count = std::min({size, piece_, bytes_.size()});
        std::memcpy(buffer, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return count;
    }

private:
    std::string_view bytes_;
    std::size_t piece_;
};

class TextCollector : public ByteSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The outcomes of source bytes as kelmora-convert reads them: decoded first.
inline EngineOutcome decoded_pass_outcome(ListKind kind, std::string_view source_bytes, ScratchFolder& folder)
{
    // Decoding happens inside the call, so an IoError or PaneFileError thrown by decode_text
    // becomes an outcome too.
    return outcome_of([&] {
        PaneText pane;
        convert_decoded_in_passes(kind, decode_text(source_bytes), pane, folder);
        return pane.text();
    });
}

// The block size also sets the size of the pieces, so small blocks cut the encoded input as well.
// The count line is returned apart from the rows and is put in front here, to match the whole text
// of the passes.
inline EngineOutcome decoded_streaming_outcome(ListKind kind, std::string_view source_bytes,
                                               const StreamingOptions& options)
{
    return outcome_of([&] {
        PieceSource bytes(source_bytes, options.block_size);
        DecodingSource decoded(bytes);
        TextCollector rows;
        const StreamedList list = convert_streaming(kind, decoded, rows, options);
        return list.count_line + rows.text;
    });
}

}  // namespace kelmora::testing
