// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/text_segment.h"

#include <algorithm>

// Takes the column itself as the start if it is a boundary, else the boundary before it, and ends
// at the next one. By words, column 1 of "ab cd" gives 0 to 2. Where no boundary is found, the
// line's own start or end serves.
TextSegment segmentAround(const QString& line, qsizetype column, QTextBoundaryFinder::BoundaryType type)
{
    QTextBoundaryFinder boundaries(type, line);
    boundaries.setPosition(column);
    const qsizetype start = boundaries.isAtBoundary() ? column : boundaries.toPreviousBoundary();
    boundaries.setPosition(column);
    const qsizetype end = boundaries.toNextBoundary();
    return {std::max<qsizetype>(start, 0), end < 0 ? line.size() : end};
}
