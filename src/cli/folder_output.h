// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kelmora-convert's lists into a folder: one list for each polyline of the
// source, named after its handle ("2a3.akt") or, where its output shows
// none, after its place among the polylines ("1.akt"); all of them or none.

#include "conversion/errors/io_error.h"
#include "conversion/lists/list_kind.h"
#include "conversion/streaming/streaming_io.h"

#include <stdexcept>
#include <string>

namespace kelmora::cli {

// A polyline that stopped the lists: which one ("polyline 2a3", "polyline 3
// (no handle)") and the error, which names its line in the whole source.
class PolylineError : public std::runtime_error {
public:
    PolylineError(std::string polyline, IoError error)
        : std::runtime_error(error.what()), polyline_(std::move(polyline)), error_(std::move(error))
    {
    }
    const std::string& polyline() const noexcept { return polyline_; }
    const IoError& error() const noexcept { return error_; }

private:
    std::string polyline_;
    IoError error_;
};

// Converts each polyline of the source as if it had been copied alone, by
// the pass engine when `passes`, else by the streaming engine, and saves the
// lists in the folder through platform::FolderReplacement: they take their
// names only once every one is complete and on disk, until then the folder
// stays as it was, and a name that is a link is replaced, never followed.
// Objects that are not polylines are passed over, each named on standard
// error.
//
// Throws PolylineError for a polyline refused, or for two that would share
// a file name; IoError "Invalid input" with RowFault::no_vertex when the
// source holds no polyline, or naming a line that cannot be decoded; and what
// saving throws (PaneFileError, UnconfirmedSaveError).
void write_lists_to_folder(ListKind kind, ByteSource& source, const std::string& folder, bool passes);

}  // namespace kelmora::cli
