// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/pane_accessible.h"

#include "main/pane.h"
#include "main/pane_offsets.h"
#include "main/pane_shown_text.h"
#include "main/text_segment.h"

#include <QAccessible>
#include <algorithm>

namespace {

// Answers a screen reader's questions about a pane by translating between the single run of int
// offsets that QAccessible uses and the line and column places the pane works in. Nothing is kept
// here: the pane's lines and selection are read afresh at every question. Questions about a piece
// of text meet in textAtOffset(), and the pieces before and after it are found by asking again
// just beyond the bounds it gave. Changes of the caret or the selection are handed on to the pane.
QString answer(const QString& text, TextSegment segment, int* startOffset, int* endOffset)
{
    *startOffset = static_cast<int>(segment.start);
    *endOffset = static_cast<int>(segment.end);
    return text;
}

}  // namespace

PaneAccessible::PaneAccessible(Pane* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

void PaneAccessible::install()
{
    // The static's initializer runs once, so further calls of install() add no second factory.
    static const bool installed = [] {
        // Null for an object that is no Pane leaves it to the other factories, so ordinary widgets
        // keep their own interfaces.
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* pane = qobject_cast<Pane*>(object);
            return pane != nullptr ? new PaneAccessible(pane) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

Pane& PaneAccessible::pane() const
{
    // The cast holds because the constructor takes nothing but a Pane.
    return *static_cast<Pane*>(widget());
}

const PaneShownText& PaneAccessible::lines() const
{
    return pane().text_;
}

QAccessible::State PaneAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

void* PaneAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the result is a void*, and the text interface is the second base, so a
    // plain "this" would point at the wrong part of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void PaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is at most one selection, numbered 0; any other index, or no selection, leaves both
    // offsets at 0.
    if (selectionIndex != 0 || !pane().hasSelection())
        return;
    const auto [start, end] = pane().selection_.rangeOffsets(lines());
    *startOffset = static_cast<int>(start);
    *endOffset = static_cast<int>(end);
}

int PaneAccessible::selectionCount() const
{
    return pane().hasSelection() ? 1 : 0;
}

void PaneAccessible::addSelection(int startOffset, int endOffset)
{
    // A pane has a single selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void PaneAccessible::removeSelection(int selectionIndex)
{
    // Setting the caret where it already is, without selecting, drops the selection; setCaret()
    // also scrolls to it.
    if (selectionIndex == 0)
        pane().setCaret(pane().selection_.caret(), false);
}

void PaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    pane().selectOffsets(startOffset, endOffset);
}

int PaneAccessible::cursorPosition() const
{
    return static_cast<int>(pane().selection_.caretOffset(lines()));
}

void PaneAccessible::setCursorPosition(int position)
{
    pane().setCaret(lines().positionOf(position), false);
}

QString PaneAccessible::text(int startOffset, int endOffset) const
{
    // The end offset is exclusive; an empty or reversed range gives an empty string.
    if (endOffset <= startOffset)
        return {};
    return lines().textBetween(lines().positionOf(startOffset), lines().positionOf(endOffset));
}

int PaneAccessible::characterCount() const
{
    return static_cast<int>(lines().offsets().characterCount());
}

QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
    const PaneShownText& shown = lines();
    const qsizetype count = shown.offsets().characterCount();
    // An offset equal to the count is valid, as the caret can stand after the last character.
    // Outside the text both offsets become -1, which the functions for the text before and after
    // rely on.
    if (offset < 0 || offset > count)
        return answer({}, {-1, -1}, startOffset, endOffset);
    if (boundaryType == QAccessible::NoBoundary)
        return answer(text(0, static_cast<int>(count)), {0, count}, startOffset, endOffset);

    const PanePosition at = shown.positionOf(offset);
    const qsizetype lineStart = shown.offsets().lineStart(at.line);
    const bool hasLineEnd = shown.offsets().hasLineEnd(at.line);
    const QString line = shown.lineText(at.line);
    // The segment is in columns of this one line, its end exclusive. In "ab\ncd", offset 1 asked
    // by line gives columns 0 to 3, "ab\n"; offset 2 asked by character is the line end, columns 2
    // to 3.
    TextSegment segment{at.column, at.column};
    if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary)
        segment = {0, line.size() + (hasLineEnd ? 1 : 0)};
    else if (at.column == line.size())
        segment.end += hasLineEnd ? 1 : 0;  // the line end stands alone
    else if (boundaryType == QAccessible::CharBoundary)
        segment = segmentAround(line, at.column, QTextBoundaryFinder::Grapheme);
    else if (boundaryType == QAccessible::WordBoundary)
        segment = segmentAround(line, at.column, QTextBoundaryFinder::Word);
    else
        segment = segmentAround(line, at.column, QTextBoundaryFinder::Sentence);

    // A segment that takes in the line end reaches one past the line's own text, so both bounds
    // are held to its size before slicing and the "\n" is added afterwards.
    QString piece = QStringView(line).sliced(std::min(segment.start, line.size()),
                                             std::min(segment.end, line.size()) - std::min(segment.start, line.size()))
                        .toString();
    if (segment.end > line.size())
        piece += u'\n';
    return answer(piece, {lineStart + segment.start, lineStart + segment.end}, startOffset, endOffset);
}

QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    textAtOffset(offset, boundaryType, startOffset, endOffset);
    // A start of 0 has nothing before it, and -1 from a bad offset is raised to 0, so the answer
    // is empty at the start of the text.
    if (*startOffset <= 0 || boundaryType == QAccessible::NoBoundary)
        return answer({}, {std::max(*startOffset, 0), std::max(*startOffset, 0)}, startOffset, endOffset);
    // The offset just before this piece lies in the previous one: in "ab\ncd" by line, offset 3
    // starts its piece at 3, and asking at 2 gives "ab\n".
    return textAtOffset(*startOffset - 1, boundaryType, startOffset, endOffset);
}

QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    textAtOffset(offset, boundaryType, startOffset, endOffset);
    const int count = characterCount();
    // With nothing after the piece, or a bad offset, the answer is empty at the end of the text.
    if (*endOffset < 0 || *endOffset >= count || *endOffset == *startOffset || boundaryType == QAccessible::NoBoundary)
        return answer({}, {count, count}, startOffset, endOffset);
    return textAtOffset(*endOffset, boundaryType, startOffset, endOffset);
}

QRect PaneAccessible::characterRect(int offset) const
{
    const Pane& view = pane();
    const QRect local = view.characterBox(lines().positionOf(offset)).toAlignedRect();
    return QRect(view.viewport()->mapToGlobal(local.topLeft()), local.size());
}

int PaneAccessible::offsetAtPoint(const QPoint& point) const
{
    const Pane& view = pane();
    const QPoint local = view.viewport()->mapFromGlobal(point);
    // Checked first because characterAt() brings any point to some line, so a point outside the
    // view would otherwise get an offset too.
    if (!view.viewport()->rect().contains(local))
        return -1;
    return static_cast<int>(lines().offsetOf(view.characterAt(local)));
}

void PaneAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The start goes last, so that it is the end in sight when the two do not fit together.
    pane().ensureVisible(lines().positionOf(endIndex));
    pane().ensureVisible(lines().positionOf(startIndex));
}

QString PaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    Q_UNUSED(offset);
    // No attributes are given, for one run that spans the whole text whatever the offset.
    return answer({}, {0, characterCount()}, startOffset, endOffset);
}
