// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/pane_offsets.h"

#include <QString>
#include <algorithm>

// Converts between lines and UTF-16 offsets. The constructor measures each line once and keeps the
// running offset at every step of lines; lineStart() and lineAt() set out from a kept offset and
// measure only the lines after it. The lines and the text are held by reference, so both must
// outlive this object, and its answers hold only while they stay as they were.
qsizetype utf16Length(std::string_view utf8)
{
    // An ASCII byte is one UTF-16 unit, so no string need be built to count it.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char byte) { return (byte & 0x80) == 0; });
    if (ascii)
        return static_cast<qsizetype>(utf8.size());
    // Malformed bytes become replacement characters; only Qt knows how many.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size();
}

PaneOffsets::PaneOffsets(const PaneLines& lines, const std::string& text)
    : lines_(lines), text_(text), onlyLineEnds_(text.find_first_not_of("\r\n") == std::string::npos)
{
    steps_.reserve(lines.count() / linesPerStep + 1);
    for (std::size_t line = 0; line < lines.count(); ++line) {
        if (line % linesPerStep == 0)
            steps_.push_back(characters_);
        characters_ += lengthWithEnd(line);
    }
}

bool PaneOffsets::hasLineEnd(std::size_t line) const
{
    return !onlyLineEnds_ && line + 1 < lines_.count();
}

qsizetype PaneOffsets::lengthWithEnd(std::size_t line) const
{
    return utf16Length(lines_.line(text_, line)) + (hasLineEnd(line) ? 1 : 0);
}

qsizetype PaneOffsets::lineStart(std::size_t line) const
{
    line = std::min(line, lines_.count() - 1);
    std::size_t at = line - line % linesPerStep;
    qsizetype offset = steps_[at / linesPerStep];
    for (; at < line; ++at)
        offset += lengthWithEnd(at);
    return offset;
}

std::size_t PaneOffsets::lineAt(qsizetype offset) const
{
    // Here every kept offset is 0, and the search below would end at the last line.
    if (characters_ == 0)
        return 0;
    const auto step = std::upper_bound(steps_.begin(), steps_.end(), offset) - steps_.begin();
    std::size_t line = static_cast<std::size_t>(std::max<std::ptrdiff_t>(step - 1, 0)) * linesPerStep;
    qsizetype start = steps_[line / linesPerStep];
    while (line + 1 < lines_.count()) {
        const qsizetype next = start + lengthWithEnd(line);
        if (offset < next)
            break;
        start = next;
        ++line;
    }
    return line;
}
