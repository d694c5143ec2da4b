// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors of the text-file, number and pane operations.
//
// Every failing operation throws at once; nothing is caught inside the core.
// IoError carries the numeric run-time error code and its message
// (io_codes.h).
// PaneFileError carries the messages of writing a pane to a file and loading
// a file into a pane: "Unable to create file "<name>"", "Stream write error",
// "Unable to open file "<name>"", made by file_errors.h, and so is
// UnconfirmedSaveError.

#include "conversion/errors/io_codes.h"
#include "conversion/errors/row_fault.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelmora {

class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    int code() const noexcept { return code_; }

    // Where in the source a conversion stopped, for errors that a source line
    // causes (a malformed or missing number): its line number from 1, counting
    // every line of the source as it holds them, blank lines included, and the
    // start of its text, cut to 80 characters, and why the line is no
    // vertex's row, with the object's type for RowFault::other_object (the
    // line rule keeps it within 256 bytes). Line 0 for every other error. The
    // message stays the same.
    std::size_t source_line() const noexcept { return source_line_; }
    const std::string& source_line_text() const noexcept { return source_line_text_; }
    RowFault row_fault() const noexcept { return row_fault_; }
    const std::string& object_type() const noexcept { return object_type_; }
    // The column of the line, from 1 and in characters, at which the text
    // starts: after the line's leading blanks, which are left out.
    std::size_t source_column() const noexcept { return source_column_; }
    IoError at_source_line(std::size_t line, std::string text, RowFault fault, std::size_t column = 1,
                           std::string object_type = {}) const;

    // For an error of the system on a file: its reason and the file ("No
    // space left on device (<file>)", file_errors.h); empty for the others.
    const std::string& detail() const noexcept { return detail_; }
    IoError with_detail(std::string detail) const;

private:
    int code_;
    std::string detail_;
    std::size_t source_line_ = 0;
    std::string source_line_text_;
    RowFault row_fault_ = RowFault::none;
    std::string object_type_;
    std::size_t source_column_ = 1;
};

// The message is the plain text the window shows. The detail, empty when
// unknown, is the system's reason and, where the message does not name it,
// the file ("No space left on device (out.txt)"); kelmora-convert prints it
// after the message.
class PaneFileError : public std::runtime_error {
public:
    explicit PaneFileError(const std::string& message, std::string detail = {})
        : std::runtime_error(message), detail_(std::move(detail))
    {
    }
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// A save that put the new file in the old one's place, but that the system
// did not confirm to be on the disk: the file holds the new content, and a
// power cut may still lose it. Not a failed save, yet not a sure one either.
// The message is kelmora-convert's, in English; the window shows its own, in
// Russian. The detail is as PaneFileError's.
class UnconfirmedSaveError : public std::runtime_error {
public:
    UnconfirmedSaveError(const std::string& message, std::string window_message, std::string detail)
        : std::runtime_error(message), window_message_(std::move(window_message)), detail_(std::move(detail))
    {
    }
    const std::string& window_message() const noexcept { return window_message_; }
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string window_message_;
    std::string detail_;
};

}  // namespace kelmora
