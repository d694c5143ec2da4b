// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text a pane really holds: UTF-8 with CR LF line ends.
//
// A window's text widget only shows it; the widget cannot hold CR LF exactly.
// Line rules: the line count is the number of line ends, plus one when the text
// is not empty and does not end with a line end. Adding a line appends
// "line CR LF", with a CR LF in front when the text does not already end with a
// line end. Deleting line i removes it with the line end after it (only its
// characters when it is the last line without one). Line ends are CR LF, CR
// alone or LF alone.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelmora {

class PaneText {
public:
    PaneText() = default;
    explicit PaneText(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    bool empty() const { return text_.empty(); }

    void clear() { text_.clear(); }
    void add_line(std::string_view line);
    void delete_line(std::size_t index);
    std::size_t line_count() const;

    friend bool operator==(const PaneText&, const PaneText&) = default;

private:
    bool ends_with_line_end() const;
    std::string text_;
};

// The pane's whole text written to the file byte for byte, no byte-order mark.
// Throws PaneFileError "Unable to create file "<path>"" or "Stream write error".
void write_pane_to_file(const PaneText& pane, const std::string& path);

// Replaces the pane's text by the file's, each CR LF, CR and LF becoming CR LF.
// Throws PaneFileError "Unable to open file "<path>""; the pane is then unchanged.
void load_pane_from_file(PaneText& pane, const std::string& path);

// Text with each CR LF, lone CR and lone LF turned into CR LF.
std::string with_crlf_line_ends(std::string_view text);

}  // namespace kelmora
