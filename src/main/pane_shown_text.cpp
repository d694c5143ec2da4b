// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/pane_shown_text.h"

#include <QStringView>
#include <algorithm>
#include <string_view>

// Answers for lines, places and offsets from the bytes in content_: lines_ knows where each line
// begins, and offsets_ counts characters once someone asks for them. After a change to content_,
// reindex() has to run before the lines fit it again. offsetOf() and positionOf() clamp what they
// are given, while textBetween() relies on its caller for places that exist and are in order.
PaneShownText::PaneShownText()
{
    lines_.index(content_.text());
}

PaneShownText::~PaneShownText() = default;

void PaneShownText::reindex()
{
    // The table was measured on the old lines; dropped here, it is made anew by the next
    // offsets().
    offsets_.reset();
    lines_.index(content_.text());
    ++textNumber_;
}

QString PaneShownText::lineText(std::size_t line) const
{
    const std::string_view bytes = lines_.line(content_.text(), line);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString PaneShownText::laidOutLine(std::size_t line) const
{
    QString text = lineText(line);
    // One character for one, so a column in this text is the same column in lineText().
    for (QChar& character : text) {
        if (character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            character = u' ';
    }
    return text;
}

qsizetype PaneShownText::lineLength(std::size_t line) const
{
    return utf16Length(lines_.line(content_.text(), line));
}

PanePosition PaneShownText::clamped(PanePosition position) const
{
    position.line = std::min(position.line, lineCount() - 1);
    position.column = std::clamp<qsizetype>(position.column, 0, lineLength(position.line));
    return position;
}

QString PaneShownText::textBetween(PanePosition start, PanePosition end) const
{
    QString text;
    for (std::size_t line = start.line; line <= end.line; ++line) {
        const QString lineText = this->lineText(line);
        const qsizetype from = line == start.line ? start.column : 0;
        const qsizetype to = line == end.line ? end.column : lineText.size();
        text += QStringView(lineText).sliced(from, to - from);
        if (line != end.line)
            text += u'\n';
    }
    return text;
}

const PaneOffsets& PaneShownText::offsets() const
{
    if (!offsets_)
        offsets_ = std::make_unique<PaneOffsets>(lines_, content_.text());
    return *offsets_;
}

qsizetype PaneShownText::offsetOf(PanePosition position) const
{
    position = clamped(position);
    return offsets().lineStart(position.line) + position.column;
}

PanePosition PaneShownText::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, offsets().characterCount());
    const std::size_t line = offsets().lineAt(offset);
    return clamped({line, offset - offsets().lineStart(line)});
}
