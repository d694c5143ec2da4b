// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/folder_output.h"

#include "cli/terminal_text.h"
#include "conversion/files/saved_file.h"
#include "conversion/passes/decoded_conversion.h"
#include "conversion/platform/folders.h"
#include "conversion/platform/process.h"
#include "conversion/platform/replace_file.h"
#include "conversion/streaming/listed_objects.h"
#include "conversion/streaming/streaming_conversion.h"
#include "conversion/text/line_ends.h"
#include "conversion/text/source_line.h"

#include <algorithm>
#include <optional>
#include <map>

namespace kelmora::cli {
namespace {

// Splits a source into its listed objects and turns each polyline into a list of its own in one
// folder. The loop at the end takes the objects one by one and hands them to FolderLists, which
// passes over other objects, settles the file name, converts the text and adds the list to a
// FolderReplacement. Conversion errors count lines within the object, so they are renumbered to
// the whole source before they leave. An error leaves the loop as an exception, so the lists are
// committed only after the source was read to its end.
constexpr std::size_t longest_handle = 16;

bool is_usable_handle(std::string_view handle)
{
    // The handle becomes a file name: with hex digits alone it can hold no separator, dot or
    // blank.
    return !handle.empty() && handle.size() <= longest_handle
           && std::all_of(handle.begin(), handle.end(), [](char c) {
                  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
              });
}

// Names that differ in case only are one file on Windows.
std::string folded(std::string name)
{
    // Folding A to Z is enough for hex handles: "2A3" and "2a3" give the same key.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name;
}

// Whether the lines in front of the first header hold more than AutoCAD's
// words: vertex lines of a polyline whose header was not copied, or a line
// the rules refuse.
bool holds_a_polyline(const ListedObject& object)
{
    bool found = false;
    ListOutputReader reader;
    for_each_line(object.text, [&](std::string_view line, std::size_t) {
        // The first line that the reader does not skip settles the answer, and returning false
        // ends the walk. A line with the end-of-file character counts too, without the reader
        // being asked.
        found = line.find(end_of_file_char) != std::string_view::npos || reader.next(line).use != LineUse::skipped;
        return !found;
    });
    return found;
}

// The error of a polyline's own text, naming its line in the whole source; a
// fault of its whole text names its header.
IoError in_source(const IoError& error, const ListedObject& object)
{
    const std::size_t line = error.source_line() != 0 ? error.source_line() + object.first_line - 1
                             : error.row_fault() != RowFault::none ? object.first_line
                                                                    : 0;
    if (line == 0)
        return error;
    if (error.source_line() != 0)
        return error.at_source_line(line, error.source_line_text(), error.row_fault(), error.source_column(),
                                    error.object_type());
    // The error carries no line text of its own here, so the object's first line is shown.
    const ShownLine shown = shown_line(source_line(object.text, 1));
    return error.at_source_line(line, shown.text, error.row_fault(), shown.column, error.object_type());
}

IoError refused_line(const ListedObject& object, std::size_t line, RowFault fault)
{
    const ShownLine shown = shown_line(source_line(object.text, line - object.first_line + 1));
    return IoError(io_code::invalid_input).at_source_line(line, shown.text, fault, shown.column);
}

// The state of one run: polylines_ numbers the polylines and names_ keeps the file names taken, so
// the objects must come in source order, each added once.
class FolderLists {
public:
    FolderLists(ListKind kind, const std::string& folder, bool passes) : kind_(kind), folder_(folder)
    {
        // Only the pass engine needs a scratch folder; converted() chooses the engine by whether
        // there is one.
        if (passes)
            scratch_.emplace(std::string(), ScratchFolder::OnEndingSignal::removed);
    }

    void add(const ListedObject& object)
    {
        switch (object.kind) {
        case ListedObject::Kind::other:
            pass_over(object);
            return;
        case ListedObject::Kind::before_first_header:
            if (!holds_a_polyline(object))
                return;
            break;
        case ListedObject::Kind::polyline:
            break;
        }
        // Polylines with a handle are counted too, so a place number is the place among all
        // polylines: after two with handles, a third without one is named "3".
        ++polylines_;
        const std::string polyline = object.handle_line != 0
                                         ? "polyline " + terminal_text(object.handle)
                                         : "polyline " + std::to_string(polylines_) + " (no handle)";
        if (object.handle_line != 0 && !is_usable_handle(object.handle))
            throw PolylineError(polyline, refused_line(object, object.handle_line, RowFault::unusable_handle));
        const std::string name = (object.handle_line != 0 ? object.handle : std::to_string(polylines_))
                                 + std::string(description_of(kind_).file_extension);
        const bool named_by_handle = object.handle_line != 0;
        // emplace leaves an existing entry alone, so `taken` tells how the earlier polyline got
        // the name. Handles "2A" and "2a" are the same handle; a first polyline with handle "2"
        // and a second with none both want the name "2", which is the other fault. Two place
        // numbers cannot meet, as the count only grows.
        if (const auto [taken, inserted] = names_.emplace(folded(name), named_by_handle); !inserted) {
            const std::size_t line = named_by_handle ? object.handle_line : object.first_line;
            const bool both_handles = named_by_handle && taken->second;
            throw PolylineError(polyline, refused_line(object, line, both_handles ? RowFault::same_handle
                                                                                  : RowFault::place_number_is_a_handle));
        }
        std::string list;
        try {
            list = converted(object);
        } catch (const IoError& error) {
            throw PolylineError(polyline, in_source(error, object));
        }
        throw_unless_replaced(replacement_.add(name, list), platform::path_in_folder(folder_, name));
    }

    // The source stopped with `error` on a line that cannot be decoded: an
    // error on a line of the object before it comes first.
    void stop_before(const ListedObject& object, const IoError& error)
    {
        const bool polyline = object.kind == ListedObject::Kind::polyline
                              || (object.kind == ListedObject::Kind::before_first_header && holds_a_polyline(object));
        if (polyline) {
            try {
                add(object);
            } catch (const PolylineError& earlier) {
                // The object's text was cut off at the line that cannot be decoded, so a fault
                // found only at the end of the text may come from the cut. It gives way to the
                // decoding error; other polyline errors lie earlier in the source and are reported
                // instead.
                if (!found_at_end_of_text(earlier.error().row_fault()))
                    throw;
            }
        }
        throw error;
    }

    // Puts every list in its place.
    void commit()
    {
        // Checked before the replacement is committed: a source of nothing but other objects is an
        // error, not a success without files.
        if (polylines_ == 0)
            throw IoError(io_code::invalid_input).at_source_line(0, {}, RowFault::no_vertex);
        const platform::FolderReplacement::CommitStatus committed = replacement_.commit();
        throw_unless_replaced(committed.status, committed.path);
    }

private:
    void pass_over(const ListedObject& object) const
    {
        std::string note = "kelmora-convert: line " + std::to_string(object.first_line) + ": "
                           + terminal_text(text_of(RowFault::other_object, object.type).english);
        if (object.handle_line != 0)
            note += " (handle " + terminal_text(object.handle) + ")";
        platform::write_to_standard_error(note + ": passed over\n");
    }

    std::string converted(const ListedObject& object)
    {
        if (!scratch_) {
            // A copy, so that setting the workers to 0 for a short polyline does not slow down a
            // long one after it.
            StreamingOptions options = streaming_;
            // Threads for a polyline within one block cost more to start than
            // its whole conversion.
            if (object.text.size() <= options.block_size)
                options.workers = 0;
            return convert_streaming(kind_, object.text, options);
        }
        PaneText result;
        convert_decoded_in_passes(kind_, DecodedText{object.text, std::nullopt}, result, *scratch_);
        return result.text();
    }

    ListKind kind_;
    std::string folder_;
    std::optional<ScratchFolder> scratch_;
    StreamingOptions streaming_;  // made once: counting the processors reads the system's files
    std::size_t polylines_ = 0;
    std::map<std::string, bool> names_;  // the file names taken, and whether a handle named each
    // Initialised from folder_, so it has to stay declared after it.
    platform::FolderReplacement replacement_{folder_};
};

}  // namespace

void write_lists_to_folder(ListKind kind, ByteSource& source, const std::string& folder, bool passes)
{
    FolderLists lists(kind, folder, passes);
    ListedObjects objects(source);
    for (;;) {
        std::optional<ListedObject> object;
        try {
            object = objects.next();
        } catch (const IoError& error) {
            if (error.source_line() == 0)
                throw;
            // stop_before() leaves by an exception on every path. If it returned, the empty
            // `object` would pass for the end of the source and the lists so far would be
            // committed.
            lists.stop_before(objects.object_so_far(), error);
        }
        if (!object)
            break;
        lists.add(*object);
    }
    lists.commit();
}

}  // namespace kelmora::cli
