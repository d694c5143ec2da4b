// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The piece of a line between the boundaries of one kind (a character, a word,
// a sentence) around a column, as the double click and a screen reader see it.

#include <QString>
#include <QTextBoundaryFinder>

struct TextSegment {
    qsizetype start = 0;
    qsizetype end = 0;
};

TextSegment segmentAround(const QString& line, qsizetype column, QTextBoundaryFinder::BoundaryType type);
