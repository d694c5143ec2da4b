// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_error.h"

#include <cstdio>

namespace kelmora {

// Gives run-time error codes their messages and builds the exceptions that carry them. An IoError
// fixes its message from the code when it is made, and at_source_line() later adds the place in
// the source; a PaneFileError has its message put together here and takes the system's reason as a
// separate detail.
std::string io_error_message(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "Access denied";
    case 6: return "Invalid file handle";
    case 15: return "Invalid drive specified";
    case 100: return "Read past end of file";
    case 101: return "Disk Full";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 104: return "File not open for input";
    case 105: return "File not open for output";
    case 106: return "Invalid input";
    default: break;
    }
    char text[64];
    // Pads to at least three digits, so 7 gives "007" and 1234 stays whole. The fixed words and
    // the longest int fit well within 64 bytes.
    std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", code);
    return text;
}

IoError::IoError(int code) : std::runtime_error(io_error_message(code)), code_(code) {}

IoError IoError::at_source_line(std::size_t line, std::string text, RowFault fault, std::size_t column) const
{
    // Works on a copy that keeps the code and message; the original gains no location, so the
    // caller must throw the returned error.
    IoError located(*this);
    located.source_line_ = line;
    located.source_line_text_ = std::move(text);
    located.row_fault_ = fault;
    located.source_column_ = column;
    return located;
}

PaneFileError PaneFileError::unable_to_create(const std::string& file_name, std::string detail)
{
    return PaneFileError("Unable to create file \"" + file_name + "\"", std::move(detail));
}

PaneFileError PaneFileError::stream_write_error(std::string detail)
{
    return PaneFileError("Stream write error", std::move(detail));
}

PaneFileError PaneFileError::unable_to_open(const std::string& file_name, std::string detail)
{
    return PaneFileError("Unable to open file \"" + file_name + "\"", std::move(detail));
}

}  // namespace kelmora
