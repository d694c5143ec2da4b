// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a line of text is, for every reader of the source and of the panes:
// CR LF, CR alone and LF alone each end a line (LF CR is two line ends), and
// the byte 26 (Ctrl+Z) ends the text, as the end of a file does.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace kelmora {

inline constexpr char end_of_file_char = 26;

// The line end that every list, pane and scratch file is written with.
inline constexpr std::string_view written_line_end = "\r\n";

inline constexpr bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

// The bytes of the line end that starts at `at`: 2 for CR LF, else 1.
inline constexpr std::size_t line_end_length(std::string_view text, std::size_t at)
{
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// Where the line after the one holding `from` starts; npos on the last line.
inline constexpr std::size_t next_line_start(std::string_view text, std::size_t from)
{
    const std::size_t end = text.find_first_of("\r\n", from);
    return end == std::string_view::npos ? end : end + line_end_length(text, end);
}

// Calls found(start) with the start of each line after the first, in order.
// memchr finds the next LF far faster than a loop over the bytes; the CRs
// before it are lone line ends, unless one stands right before the LF.
template <typename Found>
void for_each_line_start(std::string_view text, Found&& found)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t from = 0;
    while (from < size) {
        const auto* lf = static_cast<const char*>(std::memchr(data + from, '\n', size - from));
        const std::size_t lf_at = lf != nullptr ? static_cast<std::size_t>(lf - data) : size;
        while (const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', lf_at - from))) {
            const auto cr_at = static_cast<std::size_t>(cr - data);
            if (lf != nullptr && cr_at + 1 == lf_at)
                break;
            from = cr_at + 1;
            found(from);
        }
        if (lf == nullptr)
            break;
        from = lf_at + 1;
        found(from);
    }
}

// A line without the line end that closes it, if any.
inline constexpr std::string_view without_line_end(std::string_view line)
{
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

// The blanks of a line: what leads a line of AutoCAD's text window and
// parts its words.
inline constexpr bool is_space_or_tab(char c)
{
    return c == ' ' || c == '\t';
}

// What may follow the byte 26 that ends a text without anything being lost:
// blanks, line ends and more of it.
inline constexpr bool may_follow_end_of_file(char c)
{
    return is_space_or_tab(c) || is_line_end(c) || c == end_of_file_char;
}

// The text in front of its first byte 26.
inline constexpr std::string_view up_to_end_of_file(std::string_view text)
{
    return text.substr(0, text.find(end_of_file_char));
}

}  // namespace kelmora
