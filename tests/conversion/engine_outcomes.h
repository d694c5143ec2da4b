// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pass conversions and the streaming conversion make of the same
// source text: the list's bytes, or the error with the source line it names.

#include "conversions.h"
#include "io_error.h"
#include "streaming_conversion.h"

#include <ostream>
#include <string>
#include <string_view>

namespace kelmora::testing {

struct EngineOutcome {
    std::string list;
    std::string error;  // the message, empty when the list is complete
    std::size_t line = 0;
    std::string line_text;

    friend bool operator==(const EngineOutcome&, const EngineOutcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const EngineOutcome& outcome)
    {
        if (outcome.error.empty())
            return out << "list \"" << outcome.list << "\"";
        return out << "error \"" << outcome.error << "\" at line " << outcome.line << " \"" << outcome.line_text << "\"";
    }
};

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
    } catch (const PaneFileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

inline EngineOutcome pass_outcome(ListKind kind, std::string_view source_text, ScratchFolder& folder)
{
    return outcome_of([&] {
        const PaneText source{std::string(source_text)};
        PaneText pane;
        switch (kind) {
        case ListKind::mapcad:
            convert_to_mapcad(source, pane, folder);
            break;
        case ListKind::clipboard:
            convert_to_mapcad(source, pane, folder);
            remove_mapcad_header(pane);
            break;
        case ListKind::numbered_text:
            convert_to_numbered_text(source, pane, folder);
            break;
        case ListKind::spreadsheet:
            convert_to_spreadsheet(source, pane, folder);
            break;
        }
        return pane.text();
    });
}

inline EngineOutcome streaming_outcome(ListKind kind, std::string_view source_text, const StreamingOptions& options)
{
    return outcome_of([&] { return convert_streaming(kind, source_text, options); });
}

}  // namespace kelmora::testing
