// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/pane_selection.h"

#include "main/pane_shown_text.h"
#include "main/text_segment.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

namespace {

// Turns clicks, drags and caret moves into an anchor and a caret, and reads the selection back as
// text or offsets through the PaneShownText it is given. The two places are stored as they come
// and clamped when range() or an offset is asked for, as the text may have changed in between.
// press() and doubleClick() set the unit of a drag and its first piece, from which dragTo()
// extends, so one of them comes before a drag.
PanePosition lineAfter(const PaneShownText& text, std::size_t line)
{
    // The last line has no next line to start, so its own end stands in.
    return line + 1 < text.lineCount() ? PanePosition{line + 1, 0} : text.endOfLine(line);
}

// Reaches to the start of the next line and so takes in the line end, which selectLine() leaves
// out.
std::pair<PanePosition, PanePosition> wholeLine(const PaneShownText& text, std::size_t line)
{
    return {PanePosition{line, 0}, lineAfter(text, line)};
}

// The word at a character, or the place itself past the end of its line.
std::pair<PanePosition, PanePosition> wordAround(const PaneShownText& text, PanePosition at)
{
    at = text.clamped(at);
    // This text is as long as the line's true text, so the word's bounds serve as columns without
    // conversion.
    const QString line = text.laidOutLine(at.line);
    if (at.column >= line.size())
        return {at, at};
    const TextSegment word = segmentAround(line, at.column, QTextBoundaryFinder::Word);
    return {PanePosition{at.line, word.start}, PanePosition{at.line, word.end}};
}

// The characters a copy turns into others, as a text document's copy does.
QString asCopied(QString text)
{
    // Each character is replaced by exactly one other, so the length stays the same.
    for (QChar& character : text) {
        switch (character.unicode()) {
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xfdd0:  // a text document's frame marks
        case 0xfdd1:
            character = u'\n';
            break;
        case QChar::Nbsp:
            character = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

}  // namespace

std::pair<PanePosition, PanePosition> PaneSelection::range(const PaneShownText& text) const
{
    // Clamping comes before the comparison: in a text that has become shorter, both places may
    // fall together.
    const PanePosition anchor = text.clamped(anchor_);
    const PanePosition caret = text.clamped(caret_);
    return anchor < caret ? std::pair{anchor, caret} : std::pair{caret, anchor};
}

void PaneSelection::select(PanePosition anchor, PanePosition caret)
{
    anchor_ = anchor;
    caret_ = caret;
}

void PaneSelection::moveCaret(PanePosition to, bool extending)
{
    // Without extending, both ends land on the same place and nothing stays selected. The kept x
    // is left alone, so that a move up or down can go on using it.
    select(extending ? anchor_ : to, to);
}

void PaneSelection::selectLine(const PaneShownText& text, std::size_t line)
{
    select({line, 0}, text.endOfLine(line));
    caretX_.reset();
}

void PaneSelection::selectAll(const PaneShownText& text)
{
    // There is at least one line even in an empty text, so the subtraction cannot wrap.
    select({}, text.endOfLine(text.lineCount() - 1));
    caretX_.reset();
}

void PaneSelection::startOver()
{
    select({}, {});
    caretX_.reset();
}

void PaneSelection::press(const PaneShownText& text, PanePosition at, quint64 timestamp, QPointF point,
                          bool extending)
{
    caretX_.reset();
    const QStyleHints& hints = *QGuiApplication::styleHints();
    // With an interval of 400, a double click at 1000 and a press at 1200 make a triple click, and
    // a press at 1500 does not. The difference is unsigned: a timestamp before the double click
    // wraps to a huge number and fails the test too.
    const bool tripleClick = doubleClick_ &&
                             timestamp - doubleClick_->first < static_cast<quint64>(hints.mouseDoubleClickInterval()) &&
                             (point - doubleClick_->second).manhattanLength() < hints.startDragDistance();
    // Forgotten at every press, so the press after a triple click starts again with characters.
    doubleClick_.reset();
    dragging_ = true;
    if (tripleClick) {
        dragUnit_ = DragUnit::line;
        firstUnit_ = wholeLine(text, at.line);
        select(firstUnit_.first, firstUnit_.second);
        return;
    }
    dragUnit_ = DragUnit::character;
    moveCaret(at, extending);
}

void PaneSelection::doubleClick(const PaneShownText& text, PanePosition character, quint64 timestamp, QPointF point)
{
    // Remembered for the next press(), which compares its own time and place with these.
    doubleClick_ = {timestamp, point};
    caretX_.reset();
    dragging_ = true;
    dragUnit_ = DragUnit::word;
    firstUnit_ = wordAround(text, character);
    select(firstUnit_.first, firstUnit_.second);
}

void PaneSelection::dragTo(const PaneShownText& text, PanePosition at, PanePosition character)
{
    if (dragUnit_ == DragUnit::character) {
        moveCaret(at, true);
        return;
    }
    const auto [first, end] = firstUnit_;
    const std::pair<PanePosition, PanePosition> reached =
        dragUnit_ == DragUnit::word ? wordAround(text, character) : wholeLine(text, at.line);
    // Going backwards, the anchor moves to the far end of the first piece, so that piece stays
    // selected. With a first word at columns 4 to 7, reaching a word at 0 to 3 selects from 7 back
    // to 0, and reaching one at 8 to 12 selects from 4 to 12.
    if (reached.first < first)
        select(end, reached.first);
    else
        select(first, std::max(end, reached.second));
    caretX_.reset();
}

QString PaneSelection::text(const PaneShownText& text) const
{
    const auto [start, end] = range(text);
    return asCopied(text.textBetween(start, end));
}

qsizetype PaneSelection::caretOffset(const PaneShownText& text) const
{
    return text.offsetOf(caret_);
}

std::pair<qsizetype, qsizetype> PaneSelection::rangeOffsets(const PaneShownText& text) const
{
    const auto [start, end] = range(text);
    return {text.offsetOf(start), text.offsetOf(end)};
}

void PaneSelection::selectOffsets(const PaneShownText& text, qsizetype start, qsizetype end)
{
    // The end becomes the caret, so a start greater than the end gives a selection whose caret
    // comes first.
    select(text.positionOf(start), text.positionOf(end));
}
