// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Naming the source line at which a conversion stopped.
//
// Source lines are numbered from 1 as the filter pass reads them: CR LF, CR
// alone and LF alone each end a line (LF CR is two line ends), blank lines
// count, and nothing from the byte 26 on belongs to the source.

#include "conversion/errors/io_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora {

// The first `count` characters of UTF-8 text: a character is a byte with the
// continuation bytes (10xxxxxx) after it, at most four bytes in all, so that
// even invalid text is cut within 4 * count bytes.
std::string cut_to_characters(std::string_view text, std::size_t count);

inline constexpr std::size_t max_character_bytes = 4;
inline constexpr std::size_t shown_line_characters = 80;

// What an error shows of a line: its text after the leading blanks (spaces
// and tabs), cut to shown_line_characters, and the column where that starts.
struct ShownLine {
    std::string text;
    std::size_t column = 1;
};
ShownLine shown_line(std::string_view line);

// The characters of UTF-8 text, counted by the bytes that do not continue one.
std::size_t character_count(std::string_view text);

// The text of line `number` of the source, without its line end; empty past the end.
std::string_view source_line(std::string_view source, std::size_t number);

// A byte 26 with more than blanks and line ends after it: its line, and its
// line's text from that byte on with the byte's column. Line 0 when the text
// has no such byte 26.
struct TextAfterEndOfFile {
    std::size_t line = 0;
    ShownLine shown;
};
TextAfterEndOfFile text_after_end_of_file(std::string_view source);

// Where each line that the filter pass adds came from, so that an error of
// the number pass reading them can name the source line, and the first line
// whose numbers the filter changed.
class FilteredLineOrigins {
public:
    void clear();
    // A filtered line starting at `offset` of the scratch text came from
    // `source_line`; `glued` when the filter glued or split a number in it.
    void add(std::uint64_t offset, std::size_t source_line, bool glued = false);
    void set_source_line_count(std::size_t count) { source_line_count_ = count; }

    // The source line of the filtered line that holds `offset`; past the end
    // of the filtered text, the last one. Without filtered lines: the last
    // line of the source, at least 1.
    std::size_t source_line_at(std::uint64_t offset) const;
    std::size_t source_line_at_end() const;

    // Whether `offset` lies in or after the first glued filtered line. A
    // number pass reads every line that holds a number, in order, so the
    // first cycle for which this holds stands on that line.
    bool reaches_glued_line(std::uint64_t offset) const { return offset >= first_glued_offset_; }

    // The first source line that the filter refused; the filtered lines from
    // `offset` on came after it. The first number pass stops there once its
    // next row would start at or after `offset`, or at its end.
    void refuse(std::uint64_t offset, std::size_t source_line, RowFault fault, std::string_view object_type = {});
    bool has_refused_line() const { return refused_line_ != 0; }
    bool reaches_refused_line(std::uint64_t offset) const { return offset >= refused_offset_; }
    std::size_t refused_line() const { return refused_line_; }
    RowFault refused_fault() const { return refused_fault_; }
    const std::string& refused_object_type() const { return refused_object_type_; }

    // The first number pass stops at its end when text follows the byte 26
    // that ended the source: that text would be lost.
    void set_text_after_end(TextAfterEndOfFile text) { text_after_end_ = std::move(text); }
    const TextAfterEndOfFile& text_after_end() const { return text_after_end_; }

private:
    std::vector<std::uint64_t> offsets_;
    std::vector<std::size_t> source_lines_;
    std::size_t source_line_count_ = 0;
    std::uint64_t first_glued_offset_ = UINT64_MAX;
    std::uint64_t refused_offset_ = UINT64_MAX;
    std::size_t refused_line_ = 0;
    RowFault refused_fault_ = RowFault::none;
    std::string refused_object_type_;
    TextAfterEndOfFile text_after_end_;
};

// The error, naming source line `line` of `source` with the start of its text
// and `fault` with its object's type, or without one the fault that the
// line's numbers show.
IoError at_source_line(const IoError& error, std::size_t line, std::string_view source,
                       RowFault fault = RowFault::none, std::string_view object_type = {});

}  // namespace kelmora
