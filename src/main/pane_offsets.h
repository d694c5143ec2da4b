// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Offsets into a pane's text as Qt sees it: its lines in UTF-16 with "\n" for
// every line end. A text of line ends alone shows nothing and has no
// characters: an empty pane reads as empty. The offset of every 64th line
// start is kept, so that a million lines cost a small table, and any line is
// reached in a few steps.

#include "main/pane_lines.h"

#include <QtGlobal>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The UTF-16 length of the text QString::fromUtf8 makes of these bytes.
qsizetype utf16Length(std::string_view utf8);

class PaneOffsets {
public:
    PaneOffsets(const PaneLines& lines, const std::string& text);

    qsizetype characterCount() const { return characters_; }
    qsizetype lineStart(std::size_t line) const;
    // The line holding the offset; its line end belongs to it.
    std::size_t lineAt(qsizetype offset) const;
    // Whether a "\n" follows the line.
    bool hasLineEnd(std::size_t line) const;

private:
    static constexpr std::size_t linesPerStep = 64;
    qsizetype lengthWithEnd(std::size_t line) const;

    const PaneLines& lines_;
    const std::string& text_;  // the pane's, read as its lines are
    bool onlyLineEnds_;
    std::vector<qsizetype> steps_;
    qsizetype characters_ = 0;
};
