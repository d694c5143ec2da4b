// SPDX-License-Identifier: GPL-3.0-or-later
// The anchor and the caret, and how the mouse moves them.

#include "pane_selection.h"

#include "pane_shown_text.h"
#include "text_segment.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

PaneSelection::PaneSelection(const PaneShownText& text, QObject& owner) : text_(text), owner_(owner) {}

std::pair<PanePosition, PanePosition> PaneSelection::range() const
{
    const PanePosition anchor = text_.clamped(anchor_);
    const PanePosition caret = text_.clamped(caret_);
    return anchor < caret ? std::pair{anchor, caret} : std::pair{caret, anchor};
}

void PaneSelection::select(PanePosition anchor, PanePosition caret)
{
    const PanePosition oldAnchor = anchor_;
    const PanePosition oldCaret = caret_;
    anchor_ = anchor;
    caret_ = caret;
    announce(oldAnchor, oldCaret);
    // A drag offers its selection once, when the mouse is released.
    if (!dragging_ && (anchor_ != oldAnchor || caret_ != oldCaret))
        offerToX11();
}

void PaneSelection::moveCaret(PanePosition to, bool extending)
{
    select(extending ? anchor_ : to, to);
}

void PaneSelection::selectLine(std::size_t line)
{
    select({line, 0}, text_.endOfLine(line));
    caretX_.reset();
}

void PaneSelection::selectAll()
{
    select({}, text_.endOfLine(text_.lineCount() - 1));
    caretX_.reset();
}

void PaneSelection::startOver()
{
    ++shownTexts_;
    select({}, {});
    caretX_.reset();
}

void PaneSelection::press(PanePosition at, quint64 timestamp, QPointF point, bool extending)
{
    caretX_.reset();
    const QStyleHints& hints = *QGuiApplication::styleHints();
    const bool tripleClick = doubleClick_ &&
                             timestamp - doubleClick_->first < static_cast<quint64>(hints.mouseDoubleClickInterval()) &&
                             (point - doubleClick_->second).manhattanLength() < hints.startDragDistance();
    doubleClick_.reset();
    dragging_ = true;
    if (tripleClick) {
        dragUnit_ = DragUnit::line;
        firstUnit_ = {PanePosition{at.line, 0}, lineAfter(at.line)};
        select(firstUnit_.first, firstUnit_.second);
        return;
    }
    dragUnit_ = DragUnit::character;
    moveCaret(at, extending);
}

void PaneSelection::doubleClick(PanePosition character, quint64 timestamp, QPointF point)
{
    doubleClick_ = {timestamp, point};
    caretX_.reset();
    dragging_ = true;
    dragUnit_ = DragUnit::word;
    firstUnit_ = wordAround(character);
    select(firstUnit_.first, firstUnit_.second);
}

void PaneSelection::dragTo(PanePosition at, PanePosition character)
{
    if (dragUnit_ == DragUnit::character) {
        moveCaret(at, true);
        return;
    }
    const auto [first, end] = firstUnit_;
    const std::pair<PanePosition, PanePosition> reached =
        dragUnit_ == DragUnit::word ? wordAround(character) : std::pair{PanePosition{at.line, 0}, lineAfter(at.line)};
    if (reached.first < first)
        select(end, reached.first);
    else
        select(first, std::max(end, reached.second));
    caretX_.reset();
}

void PaneSelection::release()
{
    dragging_ = false;
    offerToX11();
}

PanePosition PaneSelection::lineAfter(std::size_t line) const
{
    return line + 1 < text_.lineCount() ? PanePosition{line + 1, 0} : text_.endOfLine(line);
}

// The word at a character, or the place itself past the end of its line.
std::pair<PanePosition, PanePosition> PaneSelection::wordAround(PanePosition at) const
{
    at = text_.clamped(at);
    const QString text = text_.laidOutLine(at.line);
    if (at.column >= text.size())
        return {at, at};
    const TextSegment word = segmentAround(text, at.column, QTextBoundaryFinder::Word);
    return {PanePosition{at.line, word.start}, PanePosition{at.line, word.end}};
}
