// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/pane_text.h"

#include "conversion/errors/file_errors.h"
#include "conversion/platform/file.h"
#include "conversion/text/line_ends.h"

namespace kelmora {
namespace {

// Edits a pane's text, held as one string, and moves it to and from files. Loading reads the whole
// file, checks whether its line ends are already CR LF and rebuilds the text only if they are not;
// saving writes the held bytes as they stand. Lines are found by scanning from the start, and
// delete_line counts them from 0.
bool has_only_crlf_line_ends(std::string_view text)
{
    for (std::size_t i = find_line_end(text); i != std::string_view::npos; i = find_line_end(text, i)) {
        // Only CR LF is two bytes long, so another length means a lone CR or LF. Text without line
        // ends passes.
        if (line_end_length(text, i) != 2)
            return false;
        i += 2;
    }
    return true;
}

}  // namespace

bool PaneText::ends_with_line_end() const
{
    return !text_.empty() && is_line_end(text_.back());
}

void PaneText::add_line(std::string_view line)
{
    // An open last line is closed first: "a" plus "b" gives "a", CR LF, "b", CR LF.
    if (!text_.empty() && !ends_with_line_end())
        text_ += written_line_end;
    text_.append(line);
    text_ += written_line_end;
}

std::size_t PaneText::line_count() const
{
    std::size_t count = 0;
    for (std::size_t start = next_line_start(text_, 0); start != std::string::npos; start = next_line_start(text_, start))
        ++count;
    if (!text_.empty() && !ends_with_line_end())
        ++count;
    return count;
}

void PaneText::delete_line(std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t line = 0; line < index; ++line) {
        start = next_line_start(text_, start);
        if (start == std::string::npos)
            return;
    }
    // With "a", CR LF, index 1 gives start 3, the size, and nothing is erased.
    if (start >= text_.size())
        return;
    // npos is the largest value, so min turns a missing line end into the end of the text.
    const std::size_t end = std::min(next_line_start(text_, start), text_.size());
    text_.erase(start, end - start);
}

void write_pane_to_file(const PaneText& pane, const std::string& path)
{
    platform::File file;
    if (const auto error = file.open(path, platform::FileAccess::write, platform::FileSharing::none))
        throw unable_to_create(path, error);
    const std::string& text = pane.text();
    std::error_code error = file.write(text.data(), text.size());
    // close runs only after a good write, so its error cannot hide a write error.
    if (!error)
        error = file.close();
    if (error)
        throw stream_write_error(path, error);
}

std::string with_crlf_line_ends(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 32);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto end = find_line_end(text, i);
        if (end == std::string_view::npos) {
            result.append(text.substr(i));
            break;
        }
        result.append(text.substr(i, end - i));
        result += written_line_end;
        i = end + line_end_length(text, end);
    }
    return result;
}

void load_pane_from_file(PaneText& pane, const std::string& path)
{
    platform::File file;
    if (const auto error = file.open(path, platform::FileAccess::read, platform::FileSharing::others_read))
        throw unable_to_open(path, error);
    // Read straight into the text, growing it should the file have grown.
    std::string bytes(static_cast<std::size_t>(file.size()) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer would make the next read ask for 0 bytes, and its count of 0 would pass
        // for the end of the file.
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        std::size_t count = 0;
        if (const auto error = file.read(bytes.data() + filled, bytes.size() - filled, count))
            throw unable_to_open(path, error);
        if (count == 0)
            break;
        filled += count;
    }
    bytes.resize(filled);
    // The pane is first touched here, after the last read that can throw.
    if (has_only_crlf_line_ends(bytes))
        pane.set_text(std::move(bytes));
    else
        pane.set_text(with_crlf_line_ends(bytes));
}

}  // namespace kelmora
