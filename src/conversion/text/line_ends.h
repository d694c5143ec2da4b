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

// The bytes that end a line, alone or as CR LF.
inline constexpr std::string_view line_end_bytes = "\r\n";

inline constexpr bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

// Whether a line end byte may be the first of the two bytes of CR LF: the
// byte after it must be seen before the line end is known.
inline constexpr bool may_start_two_byte_line_end(char c)
{
    return c == '\r';
}

inline constexpr bool is_two_byte_line_end(char first, char second)
{
    return first == '\r' && second == '\n';
}

// Whether the byte ends a line or the text. All of these are below 27, so
// that the bytes of a line's text are passed over with one comparison.
inline constexpr bool ends_line_or_text(char c)
{
    return static_cast<unsigned char>(c) <= static_cast<unsigned char>(end_of_file_char)
           && (is_line_end(c) || c == end_of_file_char);
}

// Where the first line end at or after `from` starts; npos when none comes.
inline constexpr std::size_t find_line_end(std::string_view text, std::size_t from = 0)
{
    return text.find_first_of(line_end_bytes, from);
}

// Where the last byte of a line end in the text stands; npos when none does.
inline constexpr std::size_t find_last_line_end_byte(std::string_view text)
{
    return text.find_last_of(line_end_bytes);
}

// The bytes of the line end that starts at `at`: 2 for CR LF, else 1.
inline constexpr std::size_t line_end_length(std::string_view text, std::size_t at)
{
    return at + 1 < text.size() && is_two_byte_line_end(text[at], text[at + 1]) ? 2 : 1;
}

// Where the line after the one holding `from` starts; npos on the last line.
inline constexpr std::size_t next_line_start(std::string_view text, std::size_t from)
{
    const std::size_t end = find_line_end(text, from);
    return end == std::string_view::npos ? end : end + line_end_length(text, end);
}

// Just after the last line end of the text that the bytes to come cannot
// change (a CR at the very end may still get its LF); 0 when there is none.
inline constexpr std::size_t after_last_whole_line_end(std::string_view text)
{
    for (std::size_t i = text.size(); i-- > 0;) {
        if (is_line_end(text[i]) && (i + 1 < text.size() || !may_start_two_byte_line_end(text[i])))
            return i + 1;
    }
    return 0;
}

// Calls line(text, next) with each line of the text in order, its text
// without its line end and where the line after it starts, while it returns
// true. `next` is npos for a last line that no line end closes; nothing
// follows a line end at the very end of the text.
// The next CR and the next LF are each searched again only once passed, with
// memchr, which is far faster than a loop over the bytes, so that a text with
// one kind of line end is not searched to its end on every line for the other.
template <typename Line>
void for_each_line(std::string_view text, Line&& line)
{
    if (text.empty())
        return;
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    const char* next_cr = next(at, '\r');
    const char* next_lf = next(at, '\n');
    while (at != end) {
        if (next_cr < at)
            next_cr = next(at, '\r');
        if (next_lf < at)
            next_lf = next(at, '\n');
        const char* const stop = next_cr < next_lf ? next_cr : next_lf;
        const std::string_view content(at, static_cast<std::size_t>(stop - at));
        if (stop == end) {
            line(content, std::string_view::npos);
            return;
        }
        at = stop + 1;
        if (at == next_lf && at != end)  // the LF of CR LF
            ++at;
        if (!line(content, static_cast<std::size_t>(at - text.data())))
            return;
    }
}

// Calls found(start) with the start of each line after the first, in order.
template <typename Found>
void for_each_line_start(std::string_view text, Found&& found)
{
    for_each_line(text, [&found](std::string_view, std::size_t next) {
        if (next != std::string_view::npos)
            found(next);
        return true;
    });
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

// Where the spaces and tabs from `at` on end: the leading blanks that an
// error's column counts and its echo of the line leaves out.
inline constexpr std::size_t after_spaces_and_tabs(std::string_view text, std::size_t at = 0)
{
    while (at < text.size() && is_space_or_tab(text[at]))
        ++at;
    return at;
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
