// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each line of a pane's text begins, found in one pass over the text, so
// that a view reaches any line at once without a copy of the text.
//
// A text shows one line more than it has line ends (CR LF, CR alone or LF
// alone): "a\r\nb" shows "a" and "b", "a\r\n" shows "a" and "", and the empty
// text one empty line.

#include <cstddef>
#include <string_view>
#include <vector>

class PaneLines {
public:
    void index(std::string_view text);

    std::size_t count() const { return starts_.size(); }

    // The line without its line end; empty past the last line. When the text
    // has changed since index(), the piece is cut to the text, never beyond it.
    std::string_view line(std::string_view text, std::size_t line) const;

    // Up to `wanted` lines with the most bytes, the longest first.
    std::vector<std::size_t> longest(std::size_t wanted) const;

private:
    std::vector<std::size_t> starts_{0};
    std::size_t size_ = 0;
};
