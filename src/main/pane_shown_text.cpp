// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane_shown_text.h"

#include <QStringView>
#include <algorithm>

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
