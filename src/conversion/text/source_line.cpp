// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/source_line.h"

#include "conversion/text/line_ends.h"
#include "conversion/text/line_scanner.h"

#include <algorithm>

namespace kelmora {

// Finds source lines by number, cuts them to what an error shows, and maps offsets in the filtered
// text back to source lines. FilteredLineOrigins keeps each line's offset and source line at the
// same index of two vectors and searches the offsets by bisection, so add must be called with
// ascending offsets. at_source_line joins the pieces: it fetches the line, settles the fault and
// puts the shown text and column into the error.
std::string cut_to_characters(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    std::size_t bytes_in_character = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        const bool continues = (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U;
        // Four bytes close a character even if more continuation bytes follow: with count 1, six
        // stray ones are cut to four.
        if (end == 0 || !continues || bytes_in_character == max_character_bytes) {
            // The count before the increment is compared, so the loop stops on the first byte of
            // the character after the last wanted one.
            if (characters++ == count)
                break;
            bytes_in_character = 0;
        }
        ++bytes_in_character;
    }
    return std::string(text.substr(0, end));
}

ShownLine shown_line(std::string_view line)
{
    const std::size_t blanks = after_spaces_and_tabs(line);
    // The column counts from 1, a tab as one: two blanks before the text give column 3.
    return {cut_to_characters(line.substr(blanks), shown_line_characters), blanks + 1};
}

std::size_t character_count(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

std::string_view source_line(std::string_view source, std::size_t number)
{
    source = up_to_end_of_file(source);
    std::size_t start = 0;
    for (std::size_t line = 1; line < number; ++line) {
        start = next_line_start(source, start);
        if (start == std::string_view::npos)
            return {};
    }
    if (number == 0 || start >= source.size())
        return {};
    const std::size_t end = std::min(source.size(), find_line_end(source, start));
    return source.substr(start, end - start);
}

TextAfterEndOfFile text_after_end_of_file(std::string_view source)
{
    const std::size_t end = source.find(end_of_file_char);
    if (end == std::string_view::npos)
        return {};
    const std::string_view after = source.substr(end);
    if (std::all_of(after.begin(), after.end(), may_follow_end_of_file))
        return {};
    std::size_t line = 1;
    std::size_t line_start = 0;
    for_each_line_start(source.substr(0, end), [&](std::size_t start) {
        ++line;
        line_start = start;
    });
    const std::string_view text = after.substr(0, find_line_end(after));
    // The column counts characters, not bytes: a byte 26 after two Cyrillic letters, four bytes,
    // stands in column 3.
    return {line, {cut_to_characters(text, shown_line_characters),
                   character_count(source.substr(line_start, end - line_start)) + 1}};
}

void FilteredLineOrigins::clear()
{
    offsets_.clear();
    source_lines_.clear();
    source_line_count_ = 0;
    // The largest value stands for no such line: every lower offset compares as not reaching it.
    first_glued_offset_ = UINT64_MAX;
    refused_offset_ = UINT64_MAX;
    refused_line_ = 0;
    refused_fault_ = RowFault::none;
    refused_object_type_.clear();
    text_after_end_ = {};
}

void FilteredLineOrigins::refuse(std::uint64_t offset, std::size_t source_line, RowFault fault,
                                 std::string_view object_type)
{
    if (has_refused_line())
        return;
    refused_offset_ = offset;
    refused_line_ = source_line;
    refused_fault_ = fault;
    refused_object_type_ = object_type;
}

void FilteredLineOrigins::add(std::uint64_t offset, std::size_t source_line, bool glued)
{
    if (glued && first_glued_offset_ == UINT64_MAX)
        first_glued_offset_ = offset;
    offsets_.push_back(offset);
    source_lines_.push_back(source_line);
}

std::size_t FilteredLineOrigins::source_line_at(std::uint64_t offset) const
{
    // Finds the first line starting after the offset; the one before it holds the offset. With
    // starts 0, 10 and 25, offset 12 gives index 2 - 1 = 1.
    const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
    if (after == offsets_.begin())
        return source_line_at_end();
    return source_lines_[static_cast<std::size_t>(after - offsets_.begin()) - 1];
}

std::size_t FilteredLineOrigins::source_line_at_end() const
{
    if (!source_lines_.empty())
        return source_lines_.back();
    return std::max<std::size_t>(source_line_count_, 1);
}

IoError at_source_line(const IoError& error, std::size_t line, std::string_view source, RowFault fault,
                       std::string_view object_type)
{
    const std::string_view text = source_line(source, line);
    // The whole line is examined, before shown_line cuts it to 80 characters.
    if (fault == RowFault::none)
        fault = row_fault_of_line(text);
    ShownLine shown = shown_line(text);
    return error.at_source_line(line, std::move(shown.text), fault, shown.column, std::string(object_type));
}

}  // namespace kelmora
